// The asset checker on the game's own assets (which must pass) and on broken copies of them
// (which must fail, naming the file and field).
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "level/tools/AssetCheck.h"
#include "level/tools/LevelTools.h"
#include "platform/render/Image.h"

namespace quimbly {
namespace {

namespace fs = std::filesystem;

// The report is collected in a string so that a failing run prints all of it. The summary text is
// checked as well as the return value, and the colon and space in the searched text matter: a
// summary ending in ": 10 errors" does not match.
TEST(AssetCheckRealAssets, Pass) {
  std::ostringstream out;
  EXPECT_EQ(RunAssetCheck(out, QUIMBLY_ASSETS_DIR), 0) << out.str();
  EXPECT_NE(out.str().find(": 0 errors"), std::string::npos) << out.str();
}

// Same assets, but with PictureCheck::Size passed as the third argument, which the test above
// leaves out. The two modes have to agree on good assets.
TEST(AssetCheckRealAssets, PassTheQuickPictureCheckOfEveryStart) {
  std::ostringstream out;
  EXPECT_EQ(RunAssetCheck(out, QUIMBLY_ASSETS_DIR, PictureCheck::Size), 0) << out.str();
}

// A copy of the real assets to break one thing in.
class AssetCheckBroken : public ::testing::Test {
 protected:
  AssetCheckBroken() {
    // The folder carries the name of the running test, so tests of this fixture that run at the
    // same time do not overwrite each other's copy.
    dir = fs::path(QUIMBLY_BINARY_DIR) / "test-data" / "asset-check" /
          ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // A run that was stopped before its destructor leaves its folder behind. Without this removal
    // the copy below would throw on the first file that already exists, since recursive copying
    // does not overwrite by default.
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (const char* folder : {"config", "levels", "art"})
      fs::copy(fs::path(QUIMBLY_ASSETS_DIR) / folder, dir / folder, fs::copy_options::recursive);
  }
  ~AssetCheckBroken() override { fs::remove_all(dir); }

  // A file that cannot be opened reads as an empty string. Replace then fails on its search text
  // instead of writing anything.
  std::string Read(const std::string& name) {
    std::ifstream in(dir / name);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Creates the file or replaces its whole content. The temporary stream is closed at the end of
  // the statement, so the text is on disk before a later RunAssetCheck reads it.
  void Write(const std::string& name, const std::string& text) { std::ofstream(dir / name) << text; }
  // Changes only the first occurrence of the search text, so that text must be long enough to
  // single out the intended place. The ASSERT leaves this helper but not the calling test, which
  // goes on with the file unchanged.
  void Replace(const std::string& name, const std::string& from, const std::string& to) {
    std::string text = Read(name);
    const auto at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from << " not in " << name;
    Write(name, text.replace(at, from.size(), to));
  }

  // Handed to RunAssetCheck as the assets folder; names given to Read, Write and Replace are
  // relative to it.
  fs::path dir;
};

// Faults in different files, broken all at once: one run reports every one of them.
TEST_F(AssetCheckBroken, EveryFaultIsReportedAndTheRunFails) {
  // The edit is stored as a function so that the whole table can be built first and the edits
  // applied together before the single run.
  struct Case {
    std::string what;
    std::function<void()> breakIt;
    std::string expected;
  };
  // Some cases edit the same file, such as config/levels.json, each one working on what the case
  // before it wrote. A new case must therefore neither remove the search text of a later one nor
  // hide the fault of another, for example by making a shared file unreadable as JSON.
  const std::vector<Case> cases = {
      {"unknown obstacle class",
       [&] { Replace("levels/clay_tunnels_b.tmj", "\"type\": \"Obstacle_Push\"", "\"type\": \"Obstacle_Bumper\""); },
       "error: levels/clay_tunnels_b.tmj: object 1 \"bumper\".class: unknown obstacle class \"Obstacle_Bumper\""},
      {"property of the wrong type",
       [&] {
         // Only the declared type changes while the value stays a whole number, so declaration and
         // value disagree. The search text spans a line break and its indentation, so reformatting
         // the map makes this case fail in Replace.
         Replace("levels/meadow_sprout_a.tmj", "\"name\": \"pointsWeight\",\n       \"type\": \"int\"",
                 "\"name\": \"pointsWeight\",\n       \"type\": \"string\"");
       },
       "error: levels/meadow_sprout_a.tmj: object 1 \"leaf1\".properties.pointsWeight: declared string but holds a whole number"},
      {"missing property",
       [&] { Replace("levels/safe.tmj", "\"name\": \"offset\"", "\"name\": \"ofset\""); },
       "error: levels/safe.tmj: object 2 \"levelNumber\".properties.offset: missing (float, required by FinishLevelCounter)"},
      {"missing art file", [&] { fs::remove(dir / "art/level/wall_sand.svg"); },
       "error: config/levels.json: looks.sand.moduleRelief: art file \"art/level/wall_sand.svg\" does not exist"},
      {"art the game cannot draw", [&] { Write("art/level/gem.svg", "<svg this is not"); },
       "error: config/obstacle_classes.json: classes.Obstacle_Gem.art[0]: art file \"art/level/gem.svg\" cannot be drawn"},
      {"level longer than its modules",
       [&] { Replace("config/levels.json", "\"levelLengthInModules\": 2", "\"levelLengthInModules\": 9"); },
       "levelLengthInModules: 9 modules long but only 3 distinct moduleIDs"},
      {"empty pool list",
       [&] { Replace("config/levels.json",
                     "\"legendarySpecialLevels\": [\n        \"crystal_vault\",\n        \"blade_throne\",\n        \"star_vault\"\n      ]",
                     "\"legendarySpecialLevels\": []"); },
       "error: config/levels.json: specialLevelsPools[0].legendarySpecialLevels: empty"},
      {"broken JSON elsewhere in config", [&] { Write("config/other.json", "{\"a\": [1, 2,,]}"); },
       "error: config/other.json: line 1, column"},
      {"a class the game does not build",
       [&] { Replace("config/obstacle_classes.json", "\"Wind\": {", "\"Obstacle_Lava\": { \"properties\": [] },\n    \"Wind\": {"); },
       "error: config/obstacle_classes.json: classes.Obstacle_Lava: in the table but the game has no builder for it"},
      {"table and game disagree on a property",
       [&] {
         // Only the type word is changed. The table then says int where the game says float, and
         // the expected message names the table's view first and the game's second.
         Replace("config/obstacle_classes.json", "{ \"name\": \"slowModifier\", \"type\": \"float\"",
                 "{ \"name\": \"slowModifier\", \"type\": \"int\"");
       },
       "error: config/obstacle_classes.json: classes.Obstacle_Slow.properties.slowModifier: the table says int optional, "
       "the game float optional"},
      {"spikes in a module's entry zone",
       [&] { Replace("levels/clay_tunnels_a.tmj", "\"y\": 1100.8", "\"y\": 1560"); },
       "error: levels/clay_tunnels_a.tmj: object 1 \"spikes\": Obstacle_Deadly reaches from y 0.05 to 1.25, into the "
       "entry zone"},
      {"a drill in a module's exit zone",
       [&] { Replace("levels/drill_works_a.tmj", "\"y\": 969.6", "\"y\": 20"); },
       "error: levels/drill_works_a.tmj: object 1 \"drill\": Obstacle_Boer reaches from y 45.98 to 49.38, into the "
       "exit zone"},
      {"a used map that is not JSON: the parser's words",
       [&] { Write("levels/sand_drifts_b.tmj", "{\"type\": \"map\",\n \"height\" 50}"); },
       "error: levels/sand_drifts_b.tmj: line 2, column 12: not valid JSON (syntax error while parsing object separator"},
      {"an unused map is still checked",
       [&] { Write("levels/draft.tmj", "{\"type\": \"map\", \"orientation\": \"hexagonal\"}"); },
       "error: levels/draft.tmj: orientation: \"hexagonal\", expected \"orthogonal\""},
  };
  // Every fault is in place before the checker runs, so a checker that stopped at its first error
  // would miss the other expected messages.
  for (const auto& c : cases) c.breakIt();
  std::ostringstream out;
  // The return value is 1 however many faults are found; it is not an error count.
  EXPECT_EQ(RunAssetCheck(out, dir), 1) << out.str();
  // Searching for substrings leaves the order of the report open and lets the expected texts stop
  // before wording that may vary, such as a column number.
  for (const auto& c : cases) EXPECT_NE(out.str().find(c.expected), std::string::npos) << c.what << "\n" << out.str();
  // A map the catalogue uses is not also called unused because it could not be read.
  EXPECT_EQ(out.str().find("sand_drifts_b.tmj: not used"), std::string::npos) << out.str();
  // The draft map yields two messages, the error about its orientation above and this warning that
  // nothing uses it.
  EXPECT_NE(out.str().find("warning: levels/draft.tmj: not used"), std::string::npos) << out.str();
}

TEST_F(AssetCheckBroken, AConfigurationFileThatIsNotJsonIsReportedOnce) {
  Write("config/skins.json", "{ \"skins\": [");
  std::ostringstream out;
  EXPECT_EQ(RunAssetCheck(out, dir), 1);
  std::istringstream lines(out.str());
  std::vector<std::string> about;
  for (std::string line; std::getline(lines, line);)
    if (line.find("config/skins.json") != std::string::npos) about.push_back(line);
  // Must be an ASSERT, since the next line reads the first element. A second line about the same
  // file would mean that it was parsed and reported twice.
  ASSERT_EQ(about.size(), 1u) << out.str();
  // Searching backwards from position 0 can only match at the very start, so this is a prefix
  // test: nothing may stand before "error:".
  EXPECT_EQ(about[0].rfind("error: config/skins.json: line 1, column 13: not valid JSON (syntax error", 0), 0u) << about[0];
}

TEST(AssetCheckCommandLine, ToolsRunOnlyWhenAsked) {
  std::ostringstream out, err;
  const char* game[] = {"quimbly", "--headless", "--frames", "3"};
  // An empty result means that no tool was asked for, which is different from a tool that ran and
  // returned 0.
  EXPECT_FALSE(RunLevelTools(4, game, out, err).has_value());

  // The argument array keeps a pointer into this string, so the string has to outlive the call.
  const std::string assets = QUIMBLY_ASSETS_DIR;
  const char* check[] = {"quimbly", "--check-assets", "--assets", assets.c_str()};
  // An empty optional does not equal 0, so this line proves both that the tool ran and that it
  // succeeded.
  EXPECT_EQ(RunLevelTools(4, check, out, err), 0) << out.str() << err.str();

  // Return value 2 stands for a command line that cannot be carried out: here two tools at once,
  // then a preview without a screenshot file, then an option that does not go with the check. A
  // failed check or preview returns 1 instead.
  const char* both[] = {"quimbly", "--check-assets", "--preview-module", "levels/safe.tmj"};
  EXPECT_EQ(RunLevelTools(4, both, out, err), 2);
  const char* noShot[] = {"quimbly", "--preview-module", "levels/safe.tmj"};
  EXPECT_EQ(RunLevelTools(3, noShot, out, err), 2);
  const char* stray[] = {"quimbly", "--check-assets", "--demo"};
  EXPECT_EQ(RunLevelTools(3, stray, out, err), 2);
}

// Mean difference (0-255) between pixel row y and the row below it, inside the walls.
double RowJump(const engine::Image& image, int y) {
  // Averages over the three colour channels and leaves out 80 pixel columns on each side. The
  // caller must keep y below the last row, because row y + 1 is read too. A difference of 0.02 in
  // every channel gives 255 * 0.02 = 5.1, just over the limit used by the seam test.
  double sum = 0.0;
  int n = 0;
  for (int x = 80; x < image.width - 80; ++x) {
    const glm::vec4 a = image.Pixel(x, y), b = image.Pixel(x, y + 1);
    sum += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
    n += 3;
  }
  // An image of 160 columns or fewer leaves nothing to compare, and the result is 0 instead of a
  // division by zero.
  return n ? 255.0 * sum / n : 0.0;
}

TEST(AssetCheckCommandLine, PreviewDrawsTheSurroundingsWithoutSeams) {
  const fs::path shot = fs::path(QUIMBLY_BINARY_DIR) / "test-data" / "preview" / "meadow_sprout_a.png";
  fs::create_directories(shot.parent_path());
  const std::string assets = QUIMBLY_ASSETS_DIR, file = shot.string(),
                    data = (shot.parent_path() / "data").string();
  // The count passed to RunLevelTools below must match this array: nine entries with the program
  // name.
  const char* args[] = {"quimbly", "--preview-module", "levels/meadow_sprout_a.tmj", "--screenshot", file.c_str(),
                        "--assets", assets.c_str(), "--data-dir", data.c_str()};
  std::ostringstream out, err;
  ASSERT_EQ(RunLevelTools(9, args, out, err), 0) << err.str();
  auto image = engine::LoadImageFile(shot);
  ASSERT_TRUE(image);
  // The module is 50 units high at 32 pixels a unit, 1600 rows. The seam positions below are
  // worked out from the same scale.
  ASSERT_EQ(image->height, 50 * 32);
  // Where copies of the backdrop or the soil meet (every 10 units up from the bottom), the picture
  // goes on as smoothly as anywhere else.
  for (int units = 10; units < 50; units += 10) {
    // Rows count from the top while seams count from the bottom. For 10 units this is 1600 - 320 -
    // 1 = 1279, and RowJump compares it with row 1280, the topmost of the lowest 320 rows, so the
    // pair straddles the seam.
    const int y = image->height - units * 32 - 1;
    EXPECT_LT(RowJump(*image, y), 5.0) << "seam " << units << " units up";
  }
  // An empty folder name is refused as a bad command line even though the rest of the line is a
  // valid check.
  const char* emptyData[] = {"quimbly", "--check-assets", "--data-dir", ""};
  EXPECT_EQ(RunLevelTools(4, emptyData, out, err), 2);
  EXPECT_NE(err.str().find("--data-dir needs a folder name"), std::string::npos) << err.str();
}

TEST(AssetCheckCommandLine, PreviewDrawsTheWholeModule) {
  const fs::path shot = fs::path(QUIMBLY_BINARY_DIR) / "test-data" / "preview" / "clay_tunnels_b.png";
  fs::create_directories(shot.parent_path());
  // Removes the picture of an earlier run, so that finding the file afterwards proves that this
  // call wrote it.
  fs::remove(shot);
  const std::string assets = QUIMBLY_ASSETS_DIR;
  const std::string file = shot.string();
  // The tool and its value are joined by "=" here and count as one argument, which is why six
  // entries are enough. The seam test covers the form with two separate arguments.
  const char* args[] = {"quimbly", "--preview-module=levels/clay_tunnels_b.tmj", "--screenshot", file.c_str(),
                        "--assets", assets.c_str()};
  std::ostringstream out, err;
  ASSERT_EQ(RunLevelTools(6, args, out, err), 0) << err.str();
  EXPECT_TRUE(fs::is_regular_file(shot));
  EXPECT_GT(fs::file_size(shot), 10000u);  // a picture, not a blank frame
  // The command line itself is well formed, so the missing map gives 1 and not 2, and the message
  // has to name the map.
  const char* missing[] = {"quimbly", "--preview-module", "levels/nope.tmj", "--screenshot", file.c_str()};
  EXPECT_EQ(RunLevelTools(5, missing, out, err), 1);
  EXPECT_NE(err.str().find("levels/nope.tmj"), std::string::npos) << err.str();
}

// The start's quick check reads only what a picture says of its size, and still refuses pictures
// that give none, as the full check does.
TEST_F(AssetCheckBroken, BrokenPicturesFailBothPictureChecks) {
  struct Case {
    const char* what;
    const char* text;
  };
  const Case cases[] = {
      {"not an SVG inside", "<svg this is not"},
      {"empty file", ""},
      {"not XML", "this is not a picture"},
      {"a size of nothing", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"0\" height=\"0\"></svg>"},
  };
  // Each round overwrites the same picture with the next broken text, so nothing has to be
  // restored in between.
  for (const Case& c : cases) {
    Write("art/level/gem.svg", c.text);
    for (PictureCheck pictures : {PictureCheck::Decode, PictureCheck::Size}) {
      std::ostringstream out;
      EXPECT_EQ(RunAssetCheck(out, dir, pictures), 1) << c.what;
      // The return value alone would not show which asset was refused; the message ties the
      // failure to the picture just written.
      EXPECT_NE(out.str().find("art file \"art/level/gem.svg\" cannot be drawn"), std::string::npos)
          << c.what << " (" << (pictures == PictureCheck::Size ? "size" : "decode") << ")\n" << out.str();
    }
  }
}

}  // namespace
}  // namespace quimbly
