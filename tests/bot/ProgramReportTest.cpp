// `quimbly --headless --bot --seconds S --report FILE`: the program plays by itself for S seconds
// of game time and leaves the figures of the session in FILE.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "common/RunProgram.h"
#include "persistence/DailyRewardData.h"
#include "platform/core/Clock.h"

namespace {

// Shared parent of the test folders. Each test adds a name of its own below it.
const std::filesystem::path OUT = std::filesystem::path(QUIMBLY_BINARY_DIR) / "test-data" / "bot-program";

// Keeps only the exit code and drops the output; the tests judge a run by that code and by the
// files it leaves.
int RunProgram(const std::string& args) {
  return quimbly::test::RunQuimbly(args).code;
}

TEST(ProgramReport, TheBotStartsARunAndTheReportCountsEveryFrame) {
  // Each test has a folder of its own: ctest runs them side by side.
  const std::filesystem::path dir = OUT / "plays";
  // Saves left by an earlier run would make this a later start with no gift due, and an old report
  // could pass for a new one.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::filesystem::path report = dir / "report.json";
  // A first start: the daily gift is offered, and the bot collects it before it plays.
  ASSERT_EQ(RunProgram("--headless --tutorial-done --bot --seconds 3 --seed 1 --log-level error --data-dir \"" +
                       (dir / "data").string() + "\" --report \"" + report.string() + "\""),
            0);
  std::ifstream in(report);
  // With exceptions turned off, a missing or broken report gives a discarded value, which the next
  // line turns into an ordinary test failure.
  const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
  ASSERT_FALSE(j.is_discarded()) << "the report is JSON";
  EXPECT_EQ(j["frames"], 180) << "3 s of 1/60 s frames";
  EXPECT_NEAR(j["gameSeconds"].get<double>(), 3.0, 1e-3);
  EXPECT_EQ(j["giftsCollected"], 1);
  // The two strings form a JSON array, so their order is compared as well as their content.
  EXPECT_EQ(j["statesVisited"], nlohmann::json({"PreGame", "Game"})) << "the bot tapped the start screen";
  EXPECT_GT(j["frameMs"]["max"].get<double>(), 0.0);
  // Frame times depend on the machine, so only their order is checked: median, then p99, then the
  // maximum.
  EXPECT_GE(j["frameMs"]["max"].get<double>(), j["frameMs"]["p99"].get<double>());
  EXPECT_GE(j["frameMs"]["p99"].get<double>(), j["frameMs"]["median"].get<double>());
}

nlohmann::json ReadJson(const std::filesystem::path& file) {
  std::ifstream in(file);
  return nlohmann::json::parse(in, nullptr, false);
}

// Reads in binary so that pictures compare byte for byte. A file that can't be opened gives an
// empty string.
std::string ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(ProgramReport, AHeadlessRunThatDrawsOnlyItsScreenshotPlaysTheSameAsOneThatDrawsEveryFrame) {
  const std::filesystem::path dir = OUT / "drawing";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  // Both runs share the seed and the length and write to separate folders, so --draw is the only
  // setting that differs between them.
  for (const char* mode : {"simulated", "drawn"}) {
    const std::filesystem::path run = dir / mode;
    ASSERT_EQ(RunProgram(std::string("--headless --tutorial-done --bot --seconds 0.5 --seed 2 --log-level error ") +
                         (std::string(mode) == "drawn" ? "--draw " : "") + "--data-dir \"" + (run / "data").string() +
                         "\" --report \"" + (run / "report.json").string() + "\" --screenshot \"" +
                         (run / "shot.png").string() + "\""),
              0)
        << mode;
  }
  nlohmann::json simulated = ReadJson(dir / "simulated" / "report.json");
  nlohmann::json drawn = ReadJson(dir / "drawn" / "report.json");
  ASSERT_FALSE(simulated.is_discarded());
  ASSERT_FALSE(drawn.is_discarded());
  for (const char* wall : {"frameMs", "speedUp"}) {  // wall time: the one thing drawing changes
    simulated.erase(wall);
    drawn.erase(wall);
  }
  // Everything left in the reports comes from the simulation, so any difference means that drawing
  // has influenced play.
  EXPECT_EQ(simulated, drawn);
  const std::string picture = ReadBytes(dir / "simulated" / "shot.png");
  // The size check also keeps two missing pictures, both read as empty, from passing as equal
  // below.
  EXPECT_GT(picture.size(), 10000u) << "the saved frame was drawn";
  EXPECT_EQ(picture, ReadBytes(dir / "drawn" / "shot.png"));
}

// --clock-offset-days lets a tester live the next days: day 1 was collected and day 2 is due
// only three days from now (at midnight, so the streak holds whatever the hour).
TEST(ProgramReport, TheClockOffsetBringsALaterDaysGift) {
  const std::filesystem::path dir = OUT / "days";
  std::filesystem::remove_all(dir);
  // The data folder has to exist before the run here, because the test puts a save file into it
  // first.
  std::filesystem::create_directories(dir / "data");
  quimbly::DailyRewardData data = quimbly::NewDailyRewardData();
  data.DailyRewardsStatuses = std::vector<bool>{true, false, false, false, false};
  const engine::DateTime due = engine::SystemClock().Today().AddDays(3);
  // The ticks are local time, and the kind stored with them has to say so.
  data.nextRewardDateTime = {due.ticks, quimbly::DateTimeKind::Local};
  ASSERT_TRUE(quimbly::SaveDailyRewardData(dir / "data" / "rewards.dat", data));

  const std::filesystem::path report = dir / "report.json";
  // The offset matches the 3 days added to the due date, so for the program that day is today and
  // the gift can be collected.
  ASSERT_EQ(RunProgram("--headless --tutorial-done --bot --seconds 2 --seed 1 --log-level error --clock-offset-days 3 --data-dir \"" +
                       (dir / "data").string() + "\" --report \"" + report.string() + "\""),
            0);
  std::ifstream in(report);
  const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
  ASSERT_FALSE(j.is_discarded());
  EXPECT_EQ(j["giftsCollected"], 1);
  // Reads the save back after the run, since the report gives only the number of gifts and not
  // which day was ticked off.
  const quimbly::DailyRewardData after = quimbly::LoadDailyRewardData(dir / "data" / "rewards.dat").record;
  EXPECT_EQ(after.DailyRewardsStatuses, (std::vector<bool>{true, true, false, false, false}));
  // The due time is midnight of the shifted day, so one day and 9 hours later is 09:00 on the day
  // after it. The new date follows the shifted clock, not the real one.
  EXPECT_EQ(after.nextRewardDateTime.ticks, due.AddDays(1).AddHours(9).ticks) << "09:00 the morning after, moved too";
  std::ifstream notifications(dir / "data" / "notifications.json");
  const nlohmann::json pending = nlohmann::json::parse(notifications, nullptr, false);
  ASSERT_FALSE(pending.is_discarded()) << "the reminder is kept in the data folder";
  // One gift was collected, so exactly one reminder is waiting.
  EXPECT_EQ(pending["pending"].size(), 1u);
}

TEST(ProgramReport, AReportThatCannotBeWrittenFailsTheRun) {
  const std::filesystem::path dir = OUT / "blocked";
  // A folder that already has the report's name makes opening it as a file fail, whatever rights
  // the user running the tests has.
  std::filesystem::create_directories(dir / "in-the-way.json");
  // The run itself is short and has no bot, so the exit code of 1 comes from the report alone.
  EXPECT_EQ(RunProgram("--headless --tutorial-done --seconds 0.05 --log-level off --data-dir \"" + (dir / "data").string() +
                       "\" --report \"" + (dir / "in-the-way.json").string() + "\""),
            1);
}

}  // namespace
