#pragma once
// The figures of a session of play (the bot's or a person's), gathered from the game's own events:
// levels completed, deaths, revives, restarts, daily gifts collected, the states passed through, leaves and gems taken,
// the score and the best run, the quests completed, the experience and the skills fired, the special levels
// passed and the prizes carried out of them; plus the wall time of every frame. Written as a JSON report.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "bot/BalanceTracker.h"
#include "game_flow/GameState.h"
#include "platform/core/Object.h"

namespace quimbly {
class GameManager;
class WormController;
}  // namespace quimbly

namespace quimbly::bot {

struct FrameTimes {
  double median = 0.0, p99 = 0.0, max = 0.0, total = 0.0;  // milliseconds
  // Median (mean of the middle two for an even count), 99th percentile by nearest rank, maximum.
  static FrameTimes Of(std::vector<double> milliseconds);
};

struct RunSummary {
  long frames = 0;
  double gameSeconds = 0.0;
  int score = 0;
  int levelsCompleted = 0;
  int bestRun = 0;
  int leaves = 0;
  int gems = 0;
  int deaths = 0;
  int revives = 0;
  int restarts = 0;
  int giftsCollected = 0;  // daily gifts, counted as each closes
  int chests = 0;     // opened on the chest screen (doubled ones count each)
  int scaleGems = 0;  // paid by the tail scale's marks
  std::vector<std::string> statesVisited;  // in the order first entered
  int questsCompleted = 0;  // quests that reached their goal ("Quest complete!")
  int experience = 0;       // the player's total at the end
  std::map<std::string, int> skillsFired;  // times each skill fired, by skill type name
  std::map<std::string, int> specialLevels;  // special levels passed, by rarity name
  int prizesCarried = 0;                     // skin eggs and super rubies brought to a level end
  std::map<std::string, int> analyticsEvents;  // the happenings reported to analytics, by event name
  FrameTimes frameMs;
  BalanceFigures balance;
  // Game time over the wall time of the frames: how much faster than real time it ran (0 when
  // no frame took measurable time).
  double SpeedUp() const;

  nlohmann::json ToJson() const;
};

const char* GameStateName(GameState state);

// An Object so that its listeners die with it.
class RunRecorder : public engine::Object {
 public:
  // Subscribes to the manager's events and to every worm it spawns from now on.
  explicit RunRecorder(GameManager* manager);
  ~RunRecorder() override;

  void AddFrame(double milliseconds) { frameMilliseconds.push_back(milliseconds); }
  long Frames() const { return static_cast<long>(frameMilliseconds.size()); }
  // With `frameInProgressMs` at 0 or more, the frame still running counts as one more frame.
  RunSummary Summary(double gameSeconds, double frameInProgressMs = -1.0) const;

 private:
  void FollowWorm(WormController* worm);
  void EnterState(GameState state);

  engine::Handle<GameManager> manager;
  engine::Handle<WormController> worm;
  int lastFood = 0, lastGems = 0;
  RunSummary figures;
  std::map<std::string, int> skillsFiredBefore;
  bool seen[GAME_STATE_COUNT] = {};
  std::vector<double> frameMilliseconds;
};

// Writes `summary` to `file` (through a temporary file, so a half-written report never stands).
bool WriteReport(const RunSummary& summary, const std::filesystem::path& file, std::string* error);

}  // namespace quimbly::bot
