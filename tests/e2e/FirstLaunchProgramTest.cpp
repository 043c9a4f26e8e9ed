// The program on an empty data folder, played by the bot: the intro comic, the tutorial run and
// the first normal level; the session replays frame for frame across the change of scene; and
// the next launch goes straight to the start screen.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "common/RunProgram.h"

namespace quimbly::test {
namespace {

const std::filesystem::path OUT = std::filesystem::path(QUIMBLY_BINARY_DIR) / "test-data" / "first-launch";

nlohmann::json Json(const std::filesystem::path& file) {
  std::ifstream in(file);
  return nlohmann::json::parse(in, nullptr, false);
}

std::string Quoted(const std::filesystem::path& p) { return "\"" + p.string() + "\""; }

int Events(const nlohmann::json& report, const std::string& name) {
  return report["analyticsEvents"].value(name, 0);
}

TEST(FirstLaunchProgram, TheBotWatchesTheComicFinishesTheTutorialAndPlaysOnIntoANormalLevel) {
  const std::filesystem::path dir = OUT / "played";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::filesystem::path data = dir / "data";
  // About 12 s of comic, 6 s of tutorial module, then the first level's modules to its end.
  const ProgramRun first = RunQuimbly("--headless --offline --bot --seconds 32 --seed 1 --log-level info --data-dir " +
                                      Quoted(data) + " --report " + Quoted(dir / "first.json") + " --record " +
                                      Quoted(dir / "first.replay"));
  ASSERT_EQ(first.code, 0) << first.output;
  EXPECT_NE(first.output.find("\"MainScene\" is active"), std::string::npos) << "the comic gave way to the main scene";
  const nlohmann::json report = Json(dir / "first.json");
  ASSERT_FALSE(report.is_discarded());
  EXPECT_GT(Events(report, "Tutorial_FirstObstacleAvoided"), 0);
  EXPECT_GT(Events(report, "Tutorial_SecondObstacleAvoided"), 0);
  EXPECT_EQ(Events(report, "TutorialComplete"), 1);
  EXPECT_GE(report["levelsCompleted"].get<int>(), 1) << "a normal level after the tutorial module";
  EXPECT_EQ(report["statesVisited"].front(), "Game") << "the first run starts without the start screen";
  EXPECT_LT(report["gameSeconds"].get<double>(), 32.0) << "the comic's seconds come before the bot's";
  const nlohmann::json prefs = Json(data / "prefs.json");
  ASSERT_FALSE(prefs.is_discarded());
  EXPECT_EQ(prefs.value("tutorial", -1), 1);

  // The recording covers both scenes: its replay ends with the same figures.
  const ProgramRun replay = RunQuimbly("--replay " + Quoted(dir / "first.replay") + " --log-level info --data-dir " +
                                       Quoted(dir / "replay-data") + " --report " + Quoted(dir / "replay.json"));
  EXPECT_EQ(replay.code, 0) << replay.output;
  EXPECT_NE(replay.output.find("the same session as the recording"), std::string::npos) << replay.output;

  // The next launch: no comic, no tutorial, the start screen from the first frame on.
  const ProgramRun next = RunQuimbly("--headless --offline --bot --seconds 2 --seed 1 --log-level error --data-dir " +
                                     Quoted(data) + " --report " + Quoted(dir / "next.json"));
  ASSERT_EQ(next.code, 0) << next.output;
  const nlohmann::json later = Json(dir / "next.json");
  ASSERT_FALSE(later.is_discarded());
  EXPECT_EQ(later["frames"], 120) << "every frame in the main scene";
  EXPECT_EQ(later["statesVisited"].front(), "PreGame");
  EXPECT_EQ(Events(later, "TutorialComplete"), 0);
}

TEST(FirstLaunchProgram, ASessionThatEndsInTheComicSaysItHasNoFigures) {
  const std::filesystem::path dir = OUT / "comic-only";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const ProgramRun run = RunQuimbly("--headless --offline --bot --seconds 1 --log-level error --data-dir " +
                                    Quoted(dir / "data") + " --report " + Quoted(dir / "report.json"));
  EXPECT_EQ(run.code, 1);
  EXPECT_NE(run.output.find("intro comic"), std::string::npos) << run.output;
  EXPECT_FALSE(std::filesystem::exists(dir / "report.json"));
}

}  // namespace
}  // namespace quimbly::test
