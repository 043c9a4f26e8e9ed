#pragma once
// What a level designer needs from a session of play: every level and module the worm went
// into and whether it got through without dying, every death with what killed it and where, the
// length of every run, and how long the calm stretches at the edges of each module are. Gathered
// from the game's events and from the level spawner once a frame; the balance report adds these
// up over many sessions.
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/Object.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace quimbly {
class GameManager;
class LevelModule;
class LevelSpawner;
class WormController;
}  // namespace quimbly

namespace quimbly::bot {

struct LevelAttempt {
  int run = 0;
  int number = 0;  // the level's number in its run (1 first)
  int block = 0;   // 1.. for regular levels; 0 for special levels and the tutorial
  std::string name;
  bool passed = false;  // reached its safe module without dying in it
  int deaths = 0;
  int leaves = 0, gems = 0;
};

struct ModuleAttempt {
  int run = 0;
  int level = 0;
  int block = 0;
  std::string module;
  bool passed = false;  // left it without dying in it
};

struct DeathRecord {
  long frame = 0;  // the frame of the death, as --replay counts them
  double seconds = 0.0;
  int run = 0;
  int level = 0;
  int block = 0;
  std::string levelName;
  std::string module;
  std::string obstacle;  // the obstacle's class ("Shovel", "Obstacle_Deadly", "Water", ...)
  int score = 0;
};

struct RunLength {
  double seconds = 0.0;
  int score = 0;
  int leaves = 0, gems = 0;  // taken by the worms of the run
  bool ended = false;  // false: still going when the session stopped
};

// A regular module as spawned: the room its first and last hazards leave at its edges.
struct CalmStretch {
  std::string module;
  int block = 0;
  float bottom = 0.0f, top = 0.0f;  // world units
  int hazards = 0;
};

struct BalanceFigures {
  std::vector<LevelAttempt> levels;    // the attempts that came to an end, in order
  std::vector<ModuleAttempt> modules;  // likewise
  std::vector<DeathRecord> deaths;
  std::vector<RunLength> runs;
  std::vector<CalmStretch> calm;

  nlohmann::json ToJson() const;
};

// An Object so that its listeners die with it.
class BalanceTracker : public engine::Object {
 public:
  explicit BalanceTracker(GameManager* manager);

  // Once a frame: new modules, the module the worm is in.
  void Observe(engine::Scene& scene);
  // The figures; the run in progress counts as not ended.
  BalanceFigures Figures(double now) const;

  // The class name a death is put down to.
  static std::string ObstacleClassOf(const engine::GameObject* cause);

 private:
  struct Tracked {
    engine::Handle<engine::GameObject> object;
    float y0 = 0.0f, y1 = 0.0f;
    ModuleAttempt attempt;
    bool counted = false;  // its attempt is in the figures (passed or died in)
  };
  void FollowWorm(WormController* worm);
  void OnDeath();
  void OnLevelComplete();
  void OnRestart();
  void TrackNewModule(LevelSpawner& spawner, LevelModule& module);
  void EnterModule(int index);
  void CloseLevel(bool completed);
  double Now() const;

  engine::Handle<GameManager> manager;
  engine::Handle<LevelSpawner> spawner;
  engine::Handle<WormController> worm;
  engine::Handle<LevelModule> lastSpawned;
  int lastFood = 0, lastGems = 0;
  std::vector<Tracked> tracked;
  int current = -1;  // index into tracked
  bool inLevel = false;
  LevelAttempt level;
  std::map<int, std::string> levelNames;  // by level number, this run
  int run = 1;
  int runScore = 0;
  int runLeaves = 0, runGems = 0;
  double runStartedAt = 0.0;
  engine::Scene* scene = nullptr;
  BalanceFigures figures;
};

}  // namespace quimbly::bot
