// The program's start-up as a player meets it: what it does when something it needs is missing.
#include <filesystem>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "common/RunProgram.h"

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

}  // namespace
}  // namespace quimbly::test
