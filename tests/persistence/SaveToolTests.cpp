// The quimbly-save command-line tool, run as the built binary.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "PersistenceTestUtil.h"

namespace quimbly {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// Only the binary's path is quoted here. The arguments reach the shell as given, so callers must
// quote each path with Q.
test::ProcessResult Tool(const std::string& args) {
  return test::RunCommand(test::ShellQuote(QUIMBLY_BINARY_DIR "/bin/quimbly-save") + " " + args);
}

// Makes the path a single shell word, even when the temporary folder's name contains spaces.
std::string Q(const fs::path& p) { return test::ShellQuote(p.string()); }

TEST(SaveTool, ShowsEveryReferenceFileAsItsExpectedJson) {
  fs::path data = fs::path(QUIMBLY_TEST_DATA_DIR) / "nrbf";
  for (const auto& name : test::ReferenceFileNames()) {
    auto run = Tool("show " + Q(data / name));
    EXPECT_EQ(run.exitCode, 0) << name << ": " << run.err;
    // One line holding one object, exactly as expected.json spells it.
    EXPECT_EQ(run.out, test::ExpectedJson(name) + "\n") << name;
    // A successful run must keep standard error empty as well, so warnings count as failures here.
    EXPECT_TRUE(run.err.empty()) << run.err;
  }
}

TEST(SaveTool, WritesFilesTheReferenceWrote) {
  test::TempDir dir;
  fs::path data = fs::path(QUIMBLY_TEST_DATA_DIR) / "nrbf";
  for (const char* name : {"player_typical.dat", "rewards_day3.dat", "quests_three_active.dat"}) {
    // The text before the first underscore is the kind the tool expects: "quests_three_active.dat"
    // gives "quests".
    std::string kind = std::string(name).substr(0, std::string(name).find('_'));
    fs::path in = dir / (kind + ".json"), out = dir / (kind + ".dat");
    test::WriteText(in, test::ExpectedJson(name));
    auto run = Tool("write " + kind + " " + Q(in) + " " + Q(out));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(test::ReadBytes(out), test::ReferenceFile(name)) << name;
  }
}

TEST(SaveTool, ReportsErrorsOnStandardErrorWithAFailingStatus) {
  test::TempDir dir;
  test::WriteBytes(dir / "garbage.dat", {1, 2, 3});
  // Valid JSON with one good member, so the error must come from the first key found missing, not
  // from parsing.
  test::WriteText(dir / "bad.json", "{\"leaves\": 1}");
  test::WriteText(dir / "good.json", test::ExpectedJson("player_typical.dat"));
  // A plain file used below as if it were a folder, so the output path under it cannot be created.
  test::WriteBytes(dir / "file", {1});
  // One byte over 1 MiB, all zeros. Such content is no valid stream either, so the expected
  // message shows that size is checked before content.
  test::WriteBytes(dir / "huge.dat", std::vector<std::uint8_t>((1 << 20) + 1, 0));
  struct Case {
    std::string args;
    const char* error;
  };
  for (const auto& c : std::vector<Case>{
           {"", "subcommand"},
           {"show", "FILE"},
           {"show " + Q(dir / "missing.dat"), "No such file"},
           {"show " + Q(dir / "garbage.dat"), "not an MS-NRBF stream"},
           {"show " + Q(dir / "huge.dat"), "too large for a save file"},
           {"show " + Q(fs::path(QUIMBLY_TEST_DATA_DIR) / "nrbf" / "expected.json"), "not an MS-NRBF stream"},
           {"write hats " + Q(dir / "good.json") + " " + Q(dir / "out.dat"), "unknown record kind 'hats'"},
           {"write player " + Q(dir / "bad.json") + " " + Q(dir / "out.dat"), "player.gotBonusLeaves: missing"},
           {"write player " + Q(dir / "missing.json") + " " + Q(dir / "out.dat"), "cannot be opened"},
           {"write player " + Q(dir / "good.json") + " " + Q(dir / "file" / "out.dat"), "cannot create"},
       }) {
    auto run = Tool(c.args);
    EXPECT_NE(run.exitCode, 0) << c.args;
    // Standard output stays empty on failure, so a caller piping it never receives partial JSON.
    EXPECT_TRUE(run.out.empty()) << c.args << ": " << run.out;
    EXPECT_NE(run.err.find(c.error), std::string::npos) << c.args << ": " << run.err;
  }
  // Several failing writes above name this path; none of them may leave a file behind.
  EXPECT_FALSE(fs::exists(dir / "out.dat"));
}

}  // namespace
}  // namespace quimbly
