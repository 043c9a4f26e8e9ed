// The program's start-up as a player meets it: what it does when something it needs is missing.
#include <filesystem>
#include <fstream>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "common/RunProgram.h"
#include "platform/core/DataFolderLock.h"

namespace quimbly::test {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

fs::path Folder(const std::string& name) {
  const fs::path dir = fs::path(QUIMBLY_BINARY_DIR) / "test-data" / "program-start" / name;
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

TEST(ProgramStart, WithoutADisplayAWindowedStartFailsAndNamesHeadless) {
  const fs::path dir = Folder("no-display");
  // No display and no driver asked for: SDL would fall back to a screen nobody sees. `timeout`
  // turns a hang into exit code 124.
  const ProgramRun run = RunQuimbly("--data-dir \"" + (dir / "data").string() + "\"",
                                    "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 30");
  EXPECT_EQ(run.code, 1) << run.output;
  EXPECT_THAT(run.output, HasSubstr("no display"));
  EXPECT_THAT(run.output, HasSubstr("--headless"));
}

TEST(ProgramStart, ARelativeAssetsFolderFindsEveryFile) {
  const fs::path dir = Folder("relative-assets");
  const fs::path assets = fs::path(QUIMBLY_ASSETS_DIR);
  const ProgramRun run = RunQuimbly("--headless --frames 2 --assets \"" + assets.filename().string() +
                                        "\" --data-dir \"" + (dir / "data").string() + "\"",
                                    "cd \"" + assets.parent_path().string() + "\" &&");
  EXPECT_EQ(run.code, 0) << run.output;
  EXPECT_THAT(run.output, Not(HasSubstr("could not be loaded"))) << run.output;
  EXPECT_THAT(run.output, Not(HasSubstr("error")));
}

TEST(ProgramStart, ASecondGameOnTheSameDataFolderSaysSoAndExits) {
  const fs::path data = Folder("second-instance") / "data";
  fs::create_directories(data);
  // This test holds the folder as a running game would.
  engine::DataFolderLock::Outcome outcome{};
  auto held = engine::DataFolderLock::Acquire(data, outcome);
  ASSERT_TRUE(held);
  const ProgramRun run = RunQuimbly("--headless --frames 2 --data-dir \"" + data.string() + "\"");
  EXPECT_EQ(run.code, 1) << run.output;
  EXPECT_THAT(run.output, HasSubstr("another Quimbly is already running"));
  EXPECT_THAT(run.output, HasSubstr("--data-dir"));
  EXPECT_FALSE(fs::exists(data / "prefs.json")) << "it wrote nothing";
  held.reset();
  EXPECT_EQ(RunQuimbly("--headless --frames 2 --data-dir \"" + data.string() + "\"").code, 0);
}

TEST(ProgramStart, WhatAnInterruptedSaveLeftIsCleanedUpAtStart) {
  const fs::path data = Folder("stale-temporary") / "data";
  fs::create_directories(data / "quests.dat.tmp");  // a folder: left alone, and no obstacle
  std::ofstream(data / "player.dat.tmp-Ab12Cd") << "half a save";
  std::ofstream(data / "prefs.json.tmp") << "{";
  const ProgramRun run = RunQuimbly("--headless --frames 2 --data-dir \"" + data.string() + "\"");
  EXPECT_EQ(run.code, 0) << run.output;
  EXPECT_FALSE(fs::exists(data / "player.dat.tmp-Ab12Cd"));
  EXPECT_FALSE(fs::exists(data / "prefs.json.tmp"));
  EXPECT_TRUE(fs::is_directory(data / "quests.dat.tmp"));
  EXPECT_THAT(run.output, HasSubstr("Removed 2 temporary file(s)"));
}

}  // namespace
}  // namespace quimbly::test
