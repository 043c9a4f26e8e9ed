// The program's start-up as a player meets it: what it does when something it needs is missing.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/Application.h"
#include "common/RunProgram.h"
#include "platform/anim/AnimationBindings.h"
#include "platform/core/DataFolderLock.h"

namespace quimbly::test {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

// Empties the folder on each call, so leftovers of an earlier run cannot decide a test. Each name
// must belong to one case: a second call with the same name deletes what the first one's user
// wrote there.
fs::path Folder(const std::string& name) {
  const fs::path dir = fs::path(QUIMBLY_BINARY_DIR) / "test-data" / "program-start" / name;
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

TEST(ProgramStart, TheGameAndTheDesignersToolsRegisterOneSetOfAnimationBindings) {
  // main() calls this before the tools and the game alike: the preview animates what the game does.
  RegisterAnimationBindings();
  EXPECT_NE(engine::AnimationBindings::FindReference("SpriteRenderer.sprite"), nullptr);
  EXPECT_NE(engine::AnimationBindings::FindFloat("Renderer.material._Height"), nullptr);
  EXPECT_NE(engine::AnimationBindings::FindFloat("Image.fillAmount"), nullptr);
}

// The test program's main() puts SDL_VIDEODRIVER into its own environment, and a child process
// inherits it. It has to be unset here along with the display variables, or the windowed start
// would find a driver and not fail.
TEST(ProgramStart, WithoutADisplayAWindowedStartFailsAndNamesHeadless) {
  const fs::path dir = Folder("no-display");
  // No display (nor a Wayland socket in the runtime folder) and no driver asked for: SDL would
  // fall back to a screen nobody sees. `timeout`
  // turns a hang into exit code 124.
  const ProgramRun run = RunQuimbly("--data-dir \"" + (dir / "data").string() + "\"",
                                    "env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR -u SDL_VIDEODRIVER timeout 30");
  EXPECT_EQ(run.code, 1) << run.output;
  EXPECT_THAT(run.output, HasSubstr("no display"));
  EXPECT_THAT(run.output, HasSubstr("--headless"));
}

TEST(ProgramStart, ARelativeAssetsFolderFindsEveryFile) {
  const fs::path dir = Folder("relative-assets");
  const fs::path assets = fs::path(QUIMBLY_ASSETS_DIR);
  // Each scene loads its own pictures: the comic on a fresh install, the main scene after it.
  for (const std::string mode : {"", "--tutorial-done "}) {
    SCOPED_TRACE(mode.empty() ? "fresh install" : "past the tutorial");
    // The command first changes to the parent of the assets folder and then passes only the
    // folder's last name, which makes the path relative. Each mode has its own data folder, so the
    // second run does not start from the first one's saves.
    const ProgramRun run = RunQuimbly("--headless --frames 2 " + mode + "--assets \"" + assets.filename().string() +
                                          "\" --data-dir \"" + (dir / (mode.empty() ? "fresh" : "done")).string() + "\"",
                                      "cd \"" + assets.parent_path().string() + "\" &&");
    EXPECT_EQ(run.code, 0) << run.output;
    // The output is searched as well as the exit code, so a file reported as missing fails the
    // test even when the run ends with 0.
    EXPECT_THAT(run.output, Not(HasSubstr("could not be loaded"))) << run.output;
    EXPECT_THAT(run.output, Not(HasSubstr("error")));
  }
}

TEST(ProgramStart, TheShopSwitchWaitsForThePlayerToBePastTheTutorial) {
  const struct {
    const char* name;
    const char* args;
    bool refused;
  } cases[] = {
      {"in the tutorial run", "", true},
      {"past the tutorial", "--tutorial-done ", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path data = Folder(std::string("open-shop-") + (c.refused ? "tutorial" : "done")) / "data";
    // An output stream creates no folders, so this one must exist before prefs.json is written
    // into it.
    fs::create_directories(data);
    std::ofstream(data / "prefs.json") << R"({"tutorial": 0})";  // the comic seen, the tutorial not done
    const ProgramRun run = RunQuimbly(std::string("--headless --frames 3 --open-shop ") + c.args + "--data-dir \"" +
                                      data.string() + "\"");
    // Refusing the switch is not a failure: both runs must end with 0, and only the printed line
    // tells them apart.
    EXPECT_EQ(run.code, 0) << run.output;
    if (c.refused)
      EXPECT_THAT(run.output, HasSubstr("--open-shop: not opened during the tutorial run"));
    else
      EXPECT_THAT(run.output, Not(HasSubstr("--open-shop")));
  }
}

TEST(ProgramStart, ASecondGameOnTheSameDataFolderSaysSoAndExits) {
  const fs::path data = Folder("second-instance") / "data";
  fs::create_directories(data);
  // This test holds the folder as a running game would.
  engine::DataFolderLock::Outcome outcome{};
  // The lock lives as long as this object, so it must stay in scope, unreleased, while the first
  // run below is under way.
  auto held = engine::DataFolderLock::Acquire(data, outcome);
  ASSERT_TRUE(held);
  const ProgramRun run = RunQuimbly("--headless --frames 2 --data-dir \"" + data.string() + "\"");
  EXPECT_EQ(run.code, 1) << run.output;
  EXPECT_THAT(run.output, HasSubstr("another Quimbly is already running"));
  EXPECT_THAT(run.output, HasSubstr("--data-dir"));
  EXPECT_FALSE(fs::exists(data / "prefs.json")) << "it wrote nothing";
  // Releases the folder. The same command then has to succeed, which shows that the lock caused
  // the refusal and that nothing of it stays behind.
  held.reset();
  EXPECT_EQ(RunQuimbly("--headless --frames 2 --data-dir \"" + data.string() + "\"").code, 0);
}

TEST(ProgramStart, WhatAnInterruptedSaveLeftIsCleanedUpAtStart) {
  const fs::path data = Folder("stale-temporary") / "data";
  fs::create_directories(data / "quests.dat.tmp");  // a folder: left alone, and no obstacle
  // Two shapes of leftover name are covered: one with a suffix after ".tmp" and one ending in it.
  std::ofstream(data / "player.dat.tmp-Ab12Cd") << "half a save";
  std::ofstream(data / "prefs.json.tmp") << "{";
  const ProgramRun run = RunQuimbly("--headless --frames 2 --data-dir \"" + data.string() + "\"");
  EXPECT_EQ(run.code, 0) << run.output;
  EXPECT_FALSE(fs::exists(data / "player.dat.tmp-Ab12Cd"));
  EXPECT_FALSE(fs::exists(data / "prefs.json.tmp"));
  EXPECT_TRUE(fs::is_directory(data / "quests.dat.tmp"));
  // Only the two files count; the folder with a matching name is not included.
  EXPECT_THAT(run.output, HasSubstr("Removed 2 temporary file(s)"));
}

// The "error: " lines of a report, in order.
std::vector<std::string> ErrorLines(const std::string& text, const std::string& prefix) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    // The prefix may stand anywhere in the line, and only what follows its first occurrence is
    // kept: with "error: ", the line "x error: revivePrices: empty" gives "revivePrices: empty".
    // Lines without it are skipped.
    const auto at = line.find(prefix);
    if (at != std::string::npos) lines.push_back(line.substr(at + prefix.size()));
  }
  return lines;
}

TEST(ProgramStart, ABrokenConfigurationFileStopsTheStartWithTheCheckersReport) {
  struct Case {
    const char* name;
    const char* file;
    const char* text;
    const char* error;  // part of the one error both report
  };
  const Case cases[] = {
      {"anim-not-json", "config/anim/game_over_screen.json", "{ \"layers\": [", "config/anim/game_over_screen.json"},
      {"anim-no-layers", "config/anim/game_over_screen.json", "{ \"layers\": [] }", "needs at least one layer"},
      {"no-revive-prices", "config/revive_prices.json", "{ \"revivePrices\": [] }", "revivePrices: empty"},
  };
  // Each case damages one file in its own full copy of the assets, so the real folder and the
  // other cases stay untouched. The checker runs first, because its report is what the game's
  // message is compared with.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path dir = Folder(c.name);
    const fs::path assets = dir / "assets";
    fs::copy(QUIMBLY_ASSETS_DIR, assets, fs::copy_options::recursive);
    // The temporary stream closes at the end of this statement, so the broken text is in the file
    // before either program reads it.
    std::ofstream(assets / c.file, std::ios::trunc) << c.text;
    const std::string where = " --assets \"" + assets.string() + "\"";

    const ProgramRun check = RunQuimbly("--check-assets" + where);
    EXPECT_EQ(check.code, 1) << check.output;
    const std::vector<std::string> reported = ErrorLines(check.output, "error: ");
    // Has to stop the case on any other count, since reported[0] is read below. It also shows that
    // one fault gives one error, not a string of follow-up errors.
    ASSERT_EQ(reported.size(), 1u) << check.output;
    EXPECT_THAT(reported[0], HasSubstr(c.error));

    const ProgramRun game = RunQuimbly("--headless --frames 2 --data-dir \"" + (dir / "data").string() + "\"" + where);
    EXPECT_EQ(game.code, 1) << game.output;
    EXPECT_THAT(game.output, HasSubstr("Cannot start, the game's assets are broken"));
    // The game must list the checker's error word for word, on a line of its own indented by two
    // spaces. Changing the wording or layout in just one of the two programs breaks this.
    EXPECT_THAT(game.output, HasSubstr("\n  " + reported[0])) << game.output;
  }
}

}  // namespace
}  // namespace quimbly::test
