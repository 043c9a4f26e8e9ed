// `quimbly --record FILE` and `quimbly --replay FILE`: a clumsy bot plays until it dies and starts
// again; the replay, headless and without the bot, must end with the same figures (deaths
// included), the same save files and the same picture, and refuse a recording it cannot trust.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "bot/SessionRecord.h"

namespace quimbly::bot {
namespace {

const std::filesystem::path PROGRAM = std::filesystem::path(QUIMBLY_BINARY_DIR) / "bin" / "quimbly";
const std::filesystem::path OUT = std::filesystem::path(QUIMBLY_BINARY_DIR) / "test-data" / "replay-program";

struct Ran {
  int code = -1;
  std::string output;
};

Ran RunProgram(const std::string& args, const std::filesystem::path& log) {
  // The program is built with the sanitizers too; SDL's own leftovers at exit are not ours.
  const std::string command = "ASAN_OPTIONS=detect_leaks=0 \"" + PROGRAM.string() + "\" " + args + " > \"" +
                              log.string() + "\" 2>&1";
  const int status = std::system(command.c_str());
  Ran r;
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream in(log);
  r.output.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return r;
}

std::string Bytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

nlohmann::json Json(const std::filesystem::path& file) {
  return nlohmann::json::parse(Bytes(file), nullptr, false);
}

std::string Quoted(const std::filesystem::path& p) { return "\"" + p.string() + "\""; }

// Each test in a folder of its own (ctest runs them side by side) with a recording of its own.
class ReplayProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = OUT / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }

  // The bot at its clumsiest, with seed 2, dies within the first 26 s and starts again.
  Ran Record(double seconds) {
    return RunProgram("--headless --offline --tutorial-done --bot --bot-skill 0 --seconds " + std::to_string(seconds) +
                   " --seed 2 --log-level warn --data-dir " + Quoted(dir / "recorded-data") + " --report " +
                   Quoted(dir / "recorded.json") + " --screenshot " + Quoted(dir / "recorded.png") + " --record " +
                   Quoted(dir / "session.replay"),
               dir / "record.log");
  }

  Ran Replay(const std::filesystem::path& file, const std::string& name, const std::string& more = "") {
    return RunProgram("--replay " + Quoted(file) + " --log-level info --data-dir " + Quoted(dir / (name + "-data")) +
                   " --report " + Quoted(dir / (name + ".json")) + " " + more,
               dir / (name + ".log"));
  }

  std::filesystem::path dir;
};

TEST_F(ReplayProgram, AReplayEndsWithTheSameFiguresSaveFilesAndPicture) {
  const Ran recorded = Record(26);
  ASSERT_EQ(recorded.code, 0) << recorded.output;
  const nlohmann::json original = Json(dir / "recorded.json");
  ASSERT_GE(original["deaths"].get<int>(), 1) << "the recording needs a death to be worth replaying";
  const nlohmann::json& death = original["balance"]["deaths"][0];
  EXPECT_NE(death["obstacle"], "unknown") << death.dump();
  EXPECT_FALSE(death["module"].get<std::string>().empty()) << death.dump();

  const Ran replayed = Replay(dir / "session.replay", "replayed", "--screenshot " + Quoted(dir / "replayed.png"));
  ASSERT_EQ(replayed.code, 0) << replayed.output;
  EXPECT_NE(replayed.output.find("the same session"), std::string::npos) << replayed.output;
  EXPECT_EQ(WithoutWallClock(Json(dir / "replayed.json")), WithoutWallClock(original));

  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir / "recorded-data")) {
    const std::filesystem::path twin = dir / "replayed-data" / entry.path().filename();
    ASSERT_TRUE(std::filesystem::exists(twin)) << twin;
    EXPECT_EQ(Bytes(entry.path()), Bytes(twin)) << entry.path().filename();
    ++files;
  }
  EXPECT_TRUE(std::filesystem::exists(dir / "recorded-data" / "player.dat")) << "the lost run was saved";
  EXPECT_GE(files, 2);
  const std::string picture = Bytes(dir / "recorded.png");
  EXPECT_GT(picture.size(), 10000u);
  EXPECT_EQ(picture, Bytes(dir / "replayed.png"));

  // Stopped early (to look at a moment): only as far as asked, and nothing to compare.
  const Ran early = Replay(dir / "session.replay", "early", "--frames 30");
  ASSERT_EQ(early.code, 0) << early.output;
  EXPECT_EQ(Json(dir / "early.json")["frames"], 30);
}

TEST_F(ReplayProgram, ARecordingItCannotTrustIsRefusedWithTheReason) {
  const Ran recorded = Record(0.5);
  ASSERT_EQ(recorded.code, 0) << recorded.output;
  const std::string good = Bytes(dir / "session.replay");
  const std::size_t body = good.find('\n') + 1;
  ASSERT_GT(body, 1u);

  // Another build: a well-formed file whose build is not this one.
  std::string error;
  const nlohmann::json parsed = nlohmann::json::parse(good.substr(body));
  std::optional<SessionRecord> record = LoadSessionRecord(dir / "session.replay", parsed["build"], &error);
  ASSERT_TRUE(record) << error;
  record->build = "0123456789abcdef";
  ASSERT_TRUE(SaveSessionRecord(*record, dir / "other-build.replay", &error)) << error;

  struct Case {
    const char* name;
    std::string bytes;
    const char* says;
  };
  std::string flipped = good;
  flipped[body + (good.size() - body) / 2] ^= 0x01;
  const Case cases[] = {
      {"flipped", flipped, "damaged"},
      {"cut", good.substr(0, good.size() / 2), "damaged"},
      {"header-only", good.substr(0, body - 1), "damaged"},
      {"not-a-recording", "{\"seed\": 3}\n", "not a Quimbly recording"},
      {"future-format", "quimbly-replay 99 0\n{}", "format 99"},
  };
  for (const Case& c : cases) {
    const std::filesystem::path file = dir / (std::string(c.name) + ".replay");
    std::ofstream(file, std::ios::binary) << c.bytes;
    const Ran r = Replay(file, c.name);
    EXPECT_EQ(r.code, 1) << c.name;
    EXPECT_NE(r.output.find(c.says), std::string::npos) << c.name << ": " << r.output;
  }
  const Ran other = Replay(dir / "other-build.replay", "other-build");
  EXPECT_EQ(other.code, 1);
  EXPECT_NE(other.output.find("another build"), std::string::npos) << other.output;

  // A replay never writes into a folder that holds someone's saves.
  std::filesystem::create_directories(dir / "occupied-data");
  std::ofstream(dir / "occupied-data" / "player.dat") << "a player's own file";
  const Ran occupied = Replay(dir / "session.replay", "occupied");
  EXPECT_EQ(occupied.code, 1);
  EXPECT_NE(occupied.output.find("empty data folder"), std::string::npos) << occupied.output;
  EXPECT_EQ(Bytes(dir / "occupied-data" / "player.dat"), "a player's own file");
}

}  // namespace
}  // namespace quimbly::bot
