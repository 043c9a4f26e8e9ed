// The whole program, headless and simulating only, with the bot at its clumsiest so that it
// loses runs: the leaves of a lost run must reach the save file, and a game killed at any moment
// must leave a save file that reads and a game that starts on it.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "persistence/PlayerStuffData.h"

extern char** environ;

namespace quimbly::test {
namespace {

const std::filesystem::path PROGRAM = std::filesystem::path(QUIMBLY_BINARY_DIR) / "bin" / "quimbly";
const std::filesystem::path OUT = std::filesystem::path(QUIMBLY_BINARY_DIR) / "test-data" / "lost-run";

// The bot's clumsiest play with a seed whose first run ends early.
std::vector<std::string> ClumsyBot(const std::filesystem::path& data, double seconds) {
  return {PROGRAM.string(), "--headless", "--offline", "--tutorial-done", "--bot", "--bot-skill", "0", "--seed", "2", "--seconds",
          std::to_string(seconds), "--log-level", "error", "--data-dir", data.string()};
}

pid_t Start(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  // The program is built with the sanitizers too; SDL's own leftovers at exit are not ours.
  setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

int Wait(pid_t pid) {
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int RunToEnd(std::vector<std::string> args) {
  const pid_t pid = Start(args);
  return pid > 0 ? Wait(pid) : -1;
}

engine::Result<PlayerStuffData> ReadPlayer(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  return DecodePlayerStuffData(bytes);
}

std::vector<std::string> Listing(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(LostRun, TheLeavesOfALostRunAreSavedAndTheNextStartReadsThem) {
  const std::filesystem::path dir = OUT / "whole-game", data = dir / "data";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  // A first start: the bot collects the daily gift before it plays.
  std::vector<std::string> args = ClumsyBot(data, 30);  // the death, the quests panel and a new run
  args.insert(args.end(), {"--report", (dir / "report.json").string()});
  ASSERT_EQ(RunToEnd(args), 0);
  std::ifstream in(dir / "report.json");
  const nlohmann::json report = nlohmann::json::parse(in, nullptr, false);
  ASSERT_FALSE(report.is_discarded());
  ASSERT_GE(report["deaths"].get<int>(), 1) << "the bot has to lose a run for this test";

  int leaves = 0, best = 0, ended = 0;
  for (const nlohmann::json& run : report["balance"]["runs"]) {
    if (!run["ended"].get<bool>()) continue;
    leaves += run["leaves"].get<int>();
    best = std::max(best, run["score"].get<int>());
    ++ended;
  }
  ASSERT_GE(ended, 1) << "a lost run was left for a new one";
  const engine::Result<PlayerStuffData> saved = ReadPlayer(data / "player.dat");
  ASSERT_TRUE(saved.ok) << saved.error;
  EXPECT_EQ(saved.value.leaves, leaves) << "every leaf of the lost runs is in the wallet";
  EXPECT_EQ(saved.value.bestRunScore, best);

  // The next start reads the file as it is: nothing moved aside, nothing rewritten for nothing.
  const std::vector<std::string> before = Listing(data);
  ASSERT_EQ(RunToEnd({PROGRAM.string(), "--headless", "--offline", "--tutorial-done", "--frames", "2", "--log-level", "error",
                      "--data-dir", data.string()}),
            0);
  EXPECT_EQ(Listing(data), before);
  EXPECT_EQ(LoadPlayerStuffData(data / "player.dat").info.status, LoadStatus::Loaded);
}

TEST(LostRun, AGameKilledAtAnyMomentLeavesASaveThatReads) {
  const std::filesystem::path data = OUT / "killed" / "data";
  std::filesystem::remove_all(OUT / "killed");
  int lastLeaves = 0;
  // Killed just as a save may be under way, a little later, and well after.
  for (const int delayMs : {0, 7, 40, 150}) {
    std::error_code ec;
    const auto savedAt = std::filesystem::last_write_time(data / "player.dat", ec);
    const bool hadSave = !ec;
    const pid_t pid = Start(ClumsyBot(data, 600));
    ASSERT_GT(pid, 0);
    // Until the bot has lost a run and the game has banked it: a new save that holds more leaves.
    // Any new save is not enough: a start may save before a run is lost, and a kill right after
    // that one would leave the wallet empty every time and test no lost run at all.
    bool saved = false;
    auto lastSeen = savedAt;
    bool seen = hadSave;
    for (int i = 0; i < 12000 && !saved; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      const auto now = std::filesystem::last_write_time(data / "player.dat", ec);
      if (ec || (seen && now == lastSeen)) continue;
      lastSeen = now;
      seen = true;
      const engine::Result<PlayerStuffData> banked = ReadPlayer(data / "player.dat");
      saved = banked.ok && banked.value.leaves > lastLeaves;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
    kill(pid, SIGKILL);
    Wait(pid);
    ASSERT_TRUE(saved) << "no lost run banked within a minute (killed after " << delayMs << " ms)";

    const engine::Result<PlayerStuffData> read = ReadPlayer(data / "player.dat");
    ASSERT_TRUE(read.ok) << "killed after " << delayMs << " ms: " << read.error;
    EXPECT_GE(read.value.leaves, lastLeaves) << "the wallet never goes back";
    lastLeaves = read.value.leaves;
  }
  EXPECT_GT(lastLeaves, 0);
  // And the game starts on what the last kill left.
  ASSERT_EQ(RunToEnd({PROGRAM.string(), "--headless", "--offline", "--tutorial-done", "--frames", "2", "--log-level", "error",
                      "--data-dir", data.string()}),
            0);
  EXPECT_EQ(LoadPlayerStuffData(data / "player.dat").info.status, LoadStatus::Loaded);
}

}  // namespace
}  // namespace quimbly::test
