// quimbly-balance: plays many headless bot sessions side by side (one seed each, on every core)
// and writes what a level designer needs to tune the levels: DIR/balance.json and
// DIR/balance.html. Every session is recorded, so every death it lists can be replayed.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include "platform/core/DataFolder.h"
#include "platform/core/Files.h"
#include "tools/quimbly-balance/BalanceReport.h"

// Handed to posix_spawn below, so each session inherits this tool's environment.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using quimbly::balance::Session;

struct Options {
  int seeds = 20;
  double seconds = 900.0;
  double skill = 0.5;  // a casual player: dies now and then
  fs::path out;
  // 0 means not given; main then puts the number of cores here.
  int jobs = 0;
  fs::path game;
  fs::path assets;
};

struct Running {
  int seed;
  fs::path folder;
};

fs::path SessionFolder(const Options& o, int seed) { return o.out / "sessions" / ("seed-" + std::to_string(seed)); }

// Starts one session without waiting for it and returns its process id, or -1 when it could not be
// started. main reaps it later with waitpid and reads the report.json that the arguments below ask
// for.
pid_t StartSession(const Options& o, int seed) {
  const fs::path folder = SessionFolder(o, seed);
  std::error_code ec;
  // This also clears the report.json of an earlier run, which main would otherwise read as this
  // seed's result.
  fs::remove_all(folder, ec);  // a fresh launch every time, past the tutorial: the levels are measured
  fs::create_directories(folder, ec);
  char skill[32], seconds[32];
  std::snprintf(skill, sizeof skill, "%.4g", o.skill);
  // Six digits keep the longest allowed session plain: 86400 prints as "86400", where the four
  // digits used for the skill would give "8.64e+04".
  std::snprintf(seconds, sizeof seconds, "%.6g", o.seconds);
  std::vector<std::string> args = {o.game.string(), "--headless", "--offline", "--tutorial-done", "--bot", "--bot-skill", skill,
                                   "--seconds", seconds, "--seed", std::to_string(seed), "--log-level", "warn",
                                   "--data-dir", (folder / "data").string(), "--report",
                                   (folder / "report.json").string(), "--record", (folder / "session.replay").string()};
  if (!o.assets.empty()) args.insert(args.end(), {"--assets", o.assets.string()});
  // The pointers lead into the strings of args, so args must be complete before this loop and
  // outlive the spawn. The null at the end marks where the list stops.
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const std::string log = (folder / "session.log").string();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The order matters: standard output is opened on the log first, then standard error is made a
  // copy of it. The other way round, errors would still go to the terminal and break up the
  // progress bar.
  posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  pid_t pid = -1;
  // posix_spawn reports failure through its return value and may leave pid unspecified, so pid is
  // set back to -1. argv[0] is used as a path, with no search through PATH.
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

// Redraws the bar in place: the carriage return goes back to the start of the line. With 3 of 20
// sessions done, 3 * 40 / 20 gives 6 '#' and 34 dots.
void Progress(int done, int total, int failed) {
  const int width = 40;
  const int filled = total > 0 ? done * width / total : width;
  std::cerr << "\r[" << std::string(static_cast<std::size_t>(filled), '#')
            << std::string(static_cast<std::size_t>(width - filled), '.') << "] " << done << "/" << total
            << " sessions" << (failed ? " (" + std::to_string(failed) + " failed)" : "") << std::flush;
}

bool WriteFile(const fs::path& file, const std::string& text) {
  return engine::WriteFileAtomic(file, text.data(), text.size());
}

}  // namespace

// Returns 0 when every session gave a report, 1 when a session failed or the report could not be
// written, and 2 when the game, the catalogue or the output folder stops it before any session
// starts.
int main(int argc, char** argv) {
  Options o;
  CLI::App app{"Plays headless bot sessions on every core and writes the balance report (balance.json and "
               "balance.html) for the level designer.",
               "quimbly-balance"};
  app.add_option("--seeds", o.seeds, "Sessions to play, with seeds 1 to N")->check(CLI::Range(1, 100000));
  app.add_option("--seconds", o.seconds, "Seconds of play in each session (default 900)")->check(CLI::Range(1.0, 86400.0));
  app.add_option("--skill", o.skill, "The bot's skill, 0 a careless beginner .. 1 its best (default 0.5, a casual player)")
      ->check(CLI::Range(0.0, 1.0));
  app.add_option("--out", o.out, "Folder of the report and of the sessions' recordings")->required();
  app.add_option("--jobs", o.jobs, "Sessions at once (default: one per core)")->check(CLI::Range(1, 1024));
  app.add_option("--game", o.game, "The game program (default: quimbly beside this tool)");
  app.add_option("--assets", o.assets, "The game's assets folder (default: the game's own)")->check(CLI::ExistingDirectory);
  CLI11_PARSE(app, argc, argv);

  if (o.game.empty()) {
    std::error_code ec;
    // On Linux this link names the running program, so the game is found beside the tool whatever
    // the current folder is.
    o.game = fs::read_symlink("/proc/self/exe", ec).parent_path() / "quimbly";
  }
  if (!fs::exists(o.game)) {
    std::cerr << "quimbly-balance: no game program at \"" << o.game.string() << "\" (give it with --game)\n";
    return 2;
  }
  // hardware_concurrency may return 0 when the count is unknown; max makes that one job, since
  // with none the loop below would start nothing.
  if (o.jobs <= 0) o.jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  // Must come before AssetsFolder::Path() is asked for the catalogue just below.
  if (!o.assets.empty()) engine::AssetsFolder::SetOverride(o.assets);
  std::string error;
  const std::vector<std::string> modules =
      quimbly::balance::CatalogueModules(engine::AssetsFolder::Path() / "config" / "levels.json", &error);
  if (modules.empty()) {
    std::cerr << "quimbly-balance: " << error << "\n";
    return 2;
  }
  std::error_code ec;
  fs::create_directories(o.out / "sessions", ec);
  if (ec) {
    std::cerr << "quimbly-balance: cannot make \"" << o.out.string() << "\": " << ec.message() << "\n";
    return 2;
  }

  // Every core busy until every seed has played.
  std::map<pid_t, int> running;
  std::vector<int> failed;
  int next = 1, done = 0;
  Progress(0, o.seeds, 0);
  // Fills the free places, then waits for one session to end. With 20 seeds and 8 jobs, seeds 1 to
  // 8 start at once and seed 9 starts when the first of them ends. If no session could be started,
  // waitpid has no child to wait for and its -1 ends the loop.
  while (next <= o.seeds || !running.empty()) {
    while (next <= o.seeds && static_cast<int>(running.size()) < o.jobs) {
      const pid_t pid = StartSession(o, next);
      if (pid > 0) running[pid] = next;
      else failed.push_back(next), ++done;
      ++next;
    }
    int status = 0;
    const pid_t pid = waitpid(-1, &status, 0);
    if (pid < 0) break;
    const auto it = running.find(pid);
    if (it == running.end()) continue;
    // A session killed by a signal has no exit code, so WIFEXITED is tested before the code is
    // read.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) failed.push_back(it->second);
    running.erase(it);
    ++done;
    Progress(done, o.seeds, static_cast<int>(failed.size()));
  }
  std::cerr << "\n";

  std::vector<Session> sessions;
  // Goes by seed, not by order of finishing, so the sessions reach Summarise in the same order on
  // each run.
  for (int seed = 1; seed <= o.seeds; ++seed) {
    if (std::find(failed.begin(), failed.end(), seed) != failed.end()) continue;
    std::ifstream in(SessionFolder(o, seed) / "report.json");
    // With exceptions turned off, a missing or cut-off report comes back as discarded, and the
    // seed joins the failed ones instead of ending the tool.
    nlohmann::json report = nlohmann::json::parse(in, nullptr, false);
    if (report.is_discarded()) {
      failed.push_back(seed);
      continue;
    }
    // Absolute paths keep the replay commands usable from any folder.
    sessions.push_back(Session{seed, fs::absolute(SessionFolder(o, seed) / "session.replay"), std::move(report)});
  }
  quimbly::balance::ReportSettings settings{o.seeds, o.seconds, o.skill, fs::absolute(o.game).string()};
  const nlohmann::json summary = quimbly::balance::Summarise(sessions, modules, settings);
  if (!WriteFile(o.out / "balance.json", summary.dump(2) + "\n") ||
      !WriteFile(o.out / "balance.html", quimbly::balance::RenderHtml(summary))) {
    std::cerr << "quimbly-balance: cannot write the report in \"" << o.out.string() << "\"\n";
    return 1;
  }
  std::cerr << "Report: " << (o.out / "balance.html").string() << "\n";
  for (int seed : failed)
    std::cerr << "quimbly-balance: the session with seed " << seed << " failed; see "
              << (SessionFolder(o, seed) / "session.log").string() << "\n";
  // Failed seeds still give 1 here, although the report on the others has been written.
  return failed.empty() ? 0 : 1;
}
