// The session's figures come from the game's events, across revives and restarts (each restart
// spawns a new worm whose events must be followed too), and the report is well-formed JSON.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "bot/RunRecorder.h"
#include "game_flow/GameFlowFixture.h"

namespace quimbly::bot {
namespace {

// Checks the figures by which a bot session is judged: the counts a recorder gathers from a live
// game, the statistics over frame times, the JSON report and the names of the game states. The
// first test plays on the fixture's manager, worm and player with the recorder attached before the
// run starts. The others fill their data by hand and need no running game, so they do without the
// fixture.
class RunRecorderTest : public test::GameFlowTest {};

TEST_F(RunRecorderTest, CountsWhatHappensThroughRevivesAndRestarts) {
  Launch();
  RunRecorder recorder(manager);
  StartRun();
  engine::GameObject* leaf = scene.CreateGameObject("Leaf");
  worm()->Eat(leaf, 2);
  worm()->AddGems(3);
  manager->SetScore(7);
  manager->SetCurrentLevel(2);

  worm()->Die(false);
  // These gems go to the player to pay for the revival, not to the worm, so they must stay out of
  // the session's figure: the summary expects 3 gems, not 103.
  player->AddGems(100);
  ASSERT_TRUE(manager->ReviveWormUsingGems());
  Step();
  // The revived worm's immortality is ended first, so that the next Die is a real second death.
  worm()->DiscardImmortality();
  worm()->Die(false);

  manager->ResetGame(false);  // a new worm, a new run
  manager->RestartGame();
  Step(80);
  worm()->Eat(scene.CreateGameObject("Leaf"), 1);
  manager->SetScore(4);
  worm()->Die(false);

  const RunSummary s = recorder.Summary(12.5);
  // Two deaths in the first run and one after the restart. Leaves add up across the runs in the
  // same way, 2 + 1 = 3.
  EXPECT_EQ(s.deaths, 3);
  EXPECT_EQ(s.revives, 1);
  EXPECT_EQ(s.restarts, 1);
  EXPECT_EQ(s.levelsCompleted, 1);
  EXPECT_EQ(s.leaves, 3) << "the second worm's leaf counts too";
  EXPECT_EQ(s.gems, 3);
  // The score is that of the last run, while bestRun keeps the 7 from before the restart.
  EXPECT_EQ(s.score, 4);
  EXPECT_EQ(s.bestRun, 7);
  // Game and PostGame were entered more than once, yet each state is listed a single time, in the
  // order of its first visit.
  EXPECT_EQ(s.statesVisited, (std::vector<std::string>{"PreGame", "Game", "PostGame"}));
  EXPECT_DOUBLE_EQ(s.gameSeconds, 12.5);
}

TEST(FrameTimes, MedianPercentileAndMaximum) {
  struct Row {
    std::vector<double> ms;
    double median, p99, max, total;
  };
  std::vector<double> hundred, twoHundred;
  for (int i = 1; i <= 100; ++i) hundred.push_back(i);
  for (int i = 200; i >= 1; --i) twoHundred.push_back(i);
  // An empty list gives zeros instead of failing. An even count takes the mean of the middle two,
  // so 1 to 100 gives (50 + 51) / 2 = 50.5. The 99th percentile is a value from the list, the
  // 198th of 200 in the last row. That row is filled in falling order, so the figures cannot rely
  // on sorted input.
  for (const Row& r : {Row{{}, 0, 0, 0, 0}, Row{{4.0}, 4, 4, 4, 4}, Row{{3, 1, 2}, 2, 3, 3, 6},
                       Row{{4, 1, 3, 2}, 2.5, 4, 4, 10}, Row{hundred, 50.5, 99, 100, 5050},
                       Row{twoHundred, 100.5, 198, 200, 20100}}) {
    const FrameTimes t = FrameTimes::Of(r.ms);
    EXPECT_DOUBLE_EQ(t.median, r.median) << r.ms.size() << " frames";
    EXPECT_DOUBLE_EQ(t.p99, r.p99) << r.ms.size() << " frames";
    EXPECT_DOUBLE_EQ(t.max, r.max) << r.ms.size() << " frames";
    EXPECT_DOUBLE_EQ(t.total, r.total) << r.ms.size() << " frames";
  }
}

TEST(RunReport, WritesEveryFigureAndNamesTheFileWhenItCannot) {
  RunSummary s;
  s.frames = 7200;
  s.gameSeconds = 120.0;
  s.levelsCompleted = 2;
  s.statesVisited = {"PreGame", "Game"};
  s.frameMs = {0.8, 2.5, 9.0, 6000.0};
  const std::filesystem::path dir = std::filesystem::path(QUIMBLY_BINARY_DIR) / "test-data" / "bot";
  std::filesystem::create_directories(dir);
  const std::filesystem::path file = dir / "report.json";
  std::string error;
  ASSERT_TRUE(WriteReport(s, file, &error)) << error;
  // A successful write leaves no temporary file beside the report.
  EXPECT_FALSE(std::filesystem::exists(dir / "report.json.tmp"));

  std::ifstream in(file);
  // With exceptions switched off, malformed text gives a discarded value, which the next line
  // turns into a plain test failure.
  const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
  ASSERT_FALSE(j.is_discarded());
  for (const char* key : {"frames", "gameSeconds", "score", "levelsCompleted", "bestRun", "leaves", "gems", "deaths",
                          "revives", "restarts", "statesVisited", "frameMs", "speedUp"})
    EXPECT_TRUE(j.contains(key)) << key;
  EXPECT_EQ(j["frames"], 7200);
  EXPECT_EQ(j["levelsCompleted"], 2);
  EXPECT_EQ(j["statesVisited"], nlohmann::json({"PreGame", "Game"}));
  EXPECT_DOUBLE_EQ(j["frameMs"]["p99"].get<double>(), 2.5);
  EXPECT_DOUBLE_EQ(j["speedUp"].get<double>(), 20.0) << "120 s of play in 6 s of frames";

  // A folder in the way: the report fails, and says which file.
  const std::filesystem::path blocked = dir / "blocked.json";
  // A directory that already has the report's name cannot be replaced by a file, which makes the
  // write fail without touching permissions.
  std::filesystem::create_directories(blocked);
  EXPECT_FALSE(WriteReport(s, blocked, &error));
  EXPECT_NE(error.find("blocked.json"), std::string::npos) << error;
}

TEST(RunReport, EveryStateHasItsName) {
  // "Unknown" is the name that stands for no state, so a state added to the enum without a name of
  // its own fails here with its number.
  for (int i = 0; i < GAME_STATE_COUNT; ++i) EXPECT_STRNE(GameStateName(static_cast<GameState>(i)), "Unknown") << i;
  EXPECT_STREQ(GameStateName(GameState::TailScale), "TailScale");
  EXPECT_STREQ(GameStateName(GameState::PostPostGame), "PostPostGame");
}

}  // namespace
}  // namespace quimbly::bot
