// The balance report adds up hand-made sessions as a designer reads them, and the tool runs
// real sessions side by side into a report whose deaths can be replayed.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tools/quimbly-balance/BalanceReport.h"

namespace quimbly::balance {
namespace {

// Feeds hand-made sessions to Summarise and RenderHtml, then runs the built tool and replays one
// of its deaths. Small helpers assemble the JSON that a session keeps under "balance", with
// numbers simple enough to work out the expected rates by hand. The last test goes through the
// programs themselves: the replay path and frame of a death in balance.json are handed to the
// game, whose own report must show the same death.
nlohmann::json Level(int number, int block, bool passed, int leaves, int gems) {
  return {{"run", 1}, {"number", number}, {"block", block}, {"name", "n"}, {"passed", passed}, {"deaths", passed ? 0 : 1},
          {"leaves", leaves}, {"gems", gems}};
}

// Run, level and block are fixed at 1, because the tests look at module results by name only.
nlohmann::json Module(const std::string& name, bool passed) {
  return {{"run", 1}, {"level", 1}, {"block", 1}, {"module", name}, {"passed", passed}};
}

// The replay path is only text that should turn up in the reproduce command; no test opens it.
// Calm stretches default to an empty array, so the key holds a list even when a test has none to
// give.
Session Make(int seed, nlohmann::json levels, nlohmann::json modules, nlohmann::json deaths, nlohmann::json runs,
             nlohmann::json calm = nlohmann::json::array()) {
  Session s;
  s.seed = seed;
  s.replay = "/tmp/seed-" + std::to_string(seed) + ".replay";
  s.report = {{"balance",
               {{"levels", levels}, {"modules", modules}, {"deaths", deaths}, {"runs", runs}, {"calm", calm}}}};
  return s;
}

TEST(BalanceReport, RatesByLevelBlockAndModuleDeathsAndRuns) {
  const std::vector<Session> sessions = {
      Make(1, {Level(1, 1, true, 40, 1), Level(2, 2, false, 10, 0)}, {Module("a", true), Module("b", false)},
           {{{"frame", 900}, {"obstacle", "Shovel"}, {"module", "b"}, {"level", 2}, {"block", 2}}},
           {{{"seconds", 30.0}, {"score", 20}, {"ended", true}}, {{"seconds", 99.0}, {"score", 90}, {"ended", false}}},
           {{{"block", 1}, {"bottom", 10.0}, {"top", 8.0}, {"hazards", 2}},
            {{"block", 1}, {"bottom", 50.0}, {"top", 50.0}, {"hazards", 0}}}),
      Make(2, {Level(1, 1, true, 20, 3), Level(2, 2, true, 30, 2)}, {Module("a", true), Module("b", true)},
           nlohmann::json::array(), {{{"seconds", 50.0}, {"score", 40}, {"ended", true}}}),
  };
  // The list names the modules that exist, including one no session met; that is how a module
  // without a single attempt can still be reported as never passed.
  const nlohmann::json j = Summarise(sessions, {"a", "b", "never-reached"}, {2, 60.0, 0.5, "/bin/quimbly"});

  ASSERT_EQ(j["levelsByNumber"].size(), 2u);
  EXPECT_EQ(j["levelsByNumber"][0]["passRate"], 1.0);
  // Averages run over the attempts at that level number: (40 + 20) / 2 leaves, and (1 + 3) / 2
  // gems below.
  EXPECT_EQ(j["levelsByNumber"][0]["leavesPerLevel"], 30.0);
  EXPECT_EQ(j["levelsByNumber"][0]["gemsPerLevel"], 2.0);
  EXPECT_EQ(j["levelsByNumber"][1]["passRate"], 0.5);
  EXPECT_EQ(j["blocks"][0]["block"], "1");
  // Only the stretch with two hazards counts; averaging in the one at 50 would give 30.
  EXPECT_EQ(j["blocks"][0]["calmBottom"], 10.0) << "modules without hazards have no calm stretch to speak of";
  EXPECT_EQ(j["blocks"][1]["passRate"], 0.5);

  EXPECT_EQ(j["modulesNeverPassed"], nlohmann::json({"never-reached"}));
  for (const nlohmann::json& m : j["modules"])
    if (m["module"] == "b") {
      // Module b fails in seed 1 and passes in seed 2: two attempts, one seed passed, and one
      // death taken from the death record that names it.
      EXPECT_EQ(m["attempts"], 2);
      EXPECT_EQ(m["seedsPassed"], 1);
      EXPECT_EQ(m["deaths"], 1);
    }

  EXPECT_EQ(j["deathsByObstacle"], nlohmann::json({{"Shovel", 1}}));
  ASSERT_EQ(j["deaths"].size(), 1u);
  EXPECT_EQ(j["deaths"][0]["seed"], 1);
  const std::string reproduce = j["deaths"][0]["reproduce"];
  // The death is at frame 900 and the command asks for 902, so that the replay runs just past it.
  EXPECT_NE(reproduce.find("/bin/quimbly --replay \"/tmp/seed-1.replay\" --frames 902"), std::string::npos) << reproduce;
  EXPECT_EQ(j["meanRun"]["runs"], 2) << "a run cut off by the session's end is not a run length";
  // The mean of 30 and 50; the unfinished run of 99 seconds would have pulled it up.
  EXPECT_EQ(j["meanRun"]["seconds"], 40.0);
}

TEST(BalanceReport, ThePageDrawsItsChartsItselfAndEscapesNames) {
  // The name holds both an angle bracket and an ampersand, to check each escape. The death has no
  // level or block and there are no runs, so the summary must also cope with those gaps.
  const std::vector<Session> sessions = {
      Make(1, {Level(1, 1, true, 4, 0)}, {Module("<b>&bold", true)},
           {{{"frame", 5}, {"obstacle", "Obstacle_Deadly"}, {"module", "<b>&bold"}}}, nlohmann::json::array())};
  const std::string html = RenderHtml(Summarise(sessions, {"<b>&bold"}, {1, 10.0, 0.5, "quimbly"}));
  EXPECT_NE(html.find("<svg"), std::string::npos);
  EXPECT_NE(html.find("&lt;b&gt;&amp;bold"), std::string::npos);
  EXPECT_EQ(html.find("<b>&bold"), std::string::npos);
  for (const char* outside : {"<script", "src=", "href=", "@import", "url("})
    EXPECT_EQ(html.find(outside), std::string::npos) << outside << ": nothing is fetched, nothing runs";
}

TEST(BalanceReport, TheToolPlaysSessionsWhoseDeathsReplay) {
  const std::filesystem::path bin = std::filesystem::path(QUIMBLY_BINARY_DIR) / "bin";
  const std::filesystem::path out = std::filesystem::path(QUIMBLY_BINARY_DIR) / "test-data" / "balance-tool";
  // Clears earlier results, so that an old balance.json can't pass for the output of this run.
  std::filesystem::remove_all(out);
  // The sanitizers' builds are slow: two short sessions of a careless bot.
  const std::string command = "ASAN_OPTIONS=detect_leaks=0 \"" + (bin / "quimbly-balance").string() +
                              "\" --seeds 2 --seconds 16 --skill 0 --jobs 2 --out \"" + out.string() + "\" 2> \"" +
                              (out.string() + ".log") + "\"";
  // The shell opens the log before the tool starts, when the output folder has just been removed,
  // so the log lies beside that folder and not in it.
  ASSERT_EQ(std::system(command.c_str()), 0);
  std::ifstream in(out / "balance.json");
  // The false argument turns parse exceptions off; a missing or broken file gives a discarded
  // value, which the next check reports.
  const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
  ASSERT_FALSE(j.is_discarded());
  EXPECT_EQ(j["settings"]["sessions"], 2);
  EXPECT_TRUE(std::filesystem::exists(out / "balance.html"));
  ASSERT_FALSE(j["deaths"].empty()) << "a careless bot dies";
  // The first death, replayed to just after it: the recording holds it.
  const nlohmann::json& death = j["deaths"][0];
  const std::string replay = "ASAN_OPTIONS=detect_leaks=0 \"" + (bin / "quimbly").string() + "\" --replay \"" +
                             death["replay"].get<std::string>() + "\" --frames " +
                             std::to_string(death["frame"].get<long>() + 2) + " --log-level error --report \"" +
                             (out / "death.json").string() + "\" > /dev/null 2>&1";
  ASSERT_EQ(std::system(replay.c_str()), 0);
  std::ifstream again(out / "death.json");
  const nlohmann::json report = nlohmann::json::parse(again, nullptr, false);
  ASSERT_FALSE(report.is_discarded());
  ASSERT_FALSE(report["balance"]["deaths"].empty());
  // Frame and obstacle must both match, which shows that the replay repeats the session and
  // doesn't merely end in some death.
  EXPECT_EQ(report["balance"]["deaths"][0]["frame"], death["frame"]);
  EXPECT_EQ(report["balance"]["deaths"][0]["obstacle"], death["obstacle"]);
}

}  // namespace
}  // namespace quimbly::balance
