/*
 * Collects the balance figures of a session from two sides: Observe finds newly spawned modules
 * and the one the worm is in, while game and worm events report pickups, deaths, completed levels
 * and restarts. Each module is tracked with its vertical span and a prepared attempt, which goes
 * into the figures at most once: on leaving it, on level completion or on a death there. A level
 * opens when a module with another level number is entered and closes on completion, on restart or
 * at the next number.
 */
#include "bot/BalanceTracker.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "bot/ObstacleSensor.h"
#include "game_flow/GameManager.h"
#include "level/Level.h"
#include "level/LevelModule.h"
#include "level/LevelSpawner.h"
#include "level/Obstacle.h"
#include "level/Obstacle_Alert.h"
#include "level/Obstacle_Boer.h"
#include "level/Obstacle_Cut.h"
#include "level/Obstacle_Deadly.h"
#include "level/Obstacle_Drown.h"
#include "level/Obstacle_Tutorial.h"
#include "level/Scythe.h"
#include "level/Shovel.h"
#include "game_flow/SpecialLevelRarity.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider2D.h"
#include "worm/WormController.h"

namespace quimbly::bot {

namespace {
constexpr const char* TUTORIAL_MODULE = "tutorial";

// Divides by the inverse of the unit because multiplying by 0.001 can leave a stray last digit in
// the JSON: 1.23456 rounds to 1235, and 1235 / 1000 gives 1.235.
double Rounded(double v, double unit) { return std::round(v / unit) / (1.0 / unit); }

// The tracked module an object lies in (itself or an ancestor), or -1.
template <class Tracked>
int ModuleOf(const engine::GameObject* object, const std::vector<Tracked>& tracked) {
  // Climbs towards the root, so a part nested deep inside a module still finds it.
  for (const engine::Transform* t = object ? &object->transform() : nullptr; t; t = t->parent())
    for (std::size_t i = 0; i < tracked.size(); ++i)
      if (tracked[i].object.Get() == &t->gameObject()) return static_cast<int>(i);
  return -1;
}
}  // namespace

nlohmann::json BalanceFigures::ToJson() const {
  nlohmann::json j;
  j["levels"] = nlohmann::json::array();
  for (const LevelAttempt& l : levels)
    j["levels"].push_back({{"run", l.run}, {"number", l.number}, {"block", l.block}, {"name", l.name},
                           {"passed", l.passed}, {"deaths", l.deaths}, {"leaves", l.leaves}, {"gems", l.gems}});
  j["modules"] = nlohmann::json::array();
  for (const ModuleAttempt& m : modules)
    j["modules"].push_back(
        {{"run", m.run}, {"level", m.level}, {"block", m.block}, {"module", m.module}, {"passed", m.passed}});
  j["deaths"] = nlohmann::json::array();
  for (const DeathRecord& d : deaths)
    j["deaths"].push_back({{"frame", d.frame}, {"seconds", Rounded(d.seconds, 0.001)}, {"run", d.run},
                           {"level", d.level}, {"block", d.block}, {"levelName", d.levelName}, {"module", d.module},
                           {"obstacle", d.obstacle}, {"score", d.score}});
  j["runs"] = nlohmann::json::array();
  for (const RunLength& r : runs)
    j["runs"].push_back({{"seconds", Rounded(r.seconds, 0.001)}, {"score", r.score}, {"leaves", r.leaves},
                         {"gems", r.gems}, {"ended", r.ended}});
  j["calm"] = nlohmann::json::array();
  for (const CalmStretch& c : calm)
    j["calm"].push_back({{"module", c.module}, {"block", c.block}, {"bottom", Rounded(c.bottom, 0.01)},
                         {"top", Rounded(c.top, 0.01)}, {"hazards", c.hazards}});
  return j;
}

std::string BalanceTracker::ObstacleClassOf(const engine::GameObject* cause) {
  if (!cause) return "unknown";
  // The tool's own component names the class; the cutting part is shared by several tools.
  for (const engine::GameObject* o : {cause, cause->transform().parent() ? &cause->transform().parent()->gameObject()
                                                                           : static_cast<const engine::GameObject*>(nullptr)}) {
    if (!o) continue;
    if (o->GetComponent<Shovel>()) return "Shovel";
    if (o->GetComponent<Scythe>()) return "Scythe";
  }
  // The order matters for an object with several of these components: the first match names the
  // death.
  if (cause->GetComponent<Obstacle_Alert>()) return "Obstacle_Alert";
  if (cause->GetComponent<Obstacle_Boer>()) return "Obstacle_Boer";
  if (cause->GetComponent<Obstacle_Cut>()) return "Obstacle_Cut";
  if (cause->GetComponent<Obstacle_Deadly>()) return "Obstacle_Deadly";
  if (cause->GetComponent<Obstacle_Drown>()) return "Water";
  if (cause->GetComponent<Obstacle_Tutorial>()) return "Obstacle_Tutorial";
  return "unknown";
}

BalanceTracker::BalanceTracker(GameManager* gameManager) : manager(gameManager) {
  if (!gameManager) return;
  gameManager->LevelCompleteAddListener([this] { OnLevelComplete(); }, this);
  gameManager->GameRestartedAddListener([this] { OnRestart(); }, this);
  gameManager->NewWormSpawnedAddListener([this] { FollowWorm(WormOf(*manager)); }, this);
  // Keeps the run's highest score, so a score set back to 0 before the restart event does not wipe
  // it.
  gameManager->GameScoreChangedAddListener([this] { runScore = std::max(runScore, manager->Score()); }, this);
  // A worm that already exists would not be announced by the spawn event, so it is followed at
  // once.
  FollowWorm(WormOf(*gameManager));
}

// Time reads as 0 until the first Observe supplies the scene.
double BalanceTracker::Now() const { return scene ? scene->time().time : 0.0; }

void BalanceTracker::FollowWorm(WormController* next) {
  // Following the same worm again would add a second set of listeners, and one death could be
  // recorded twice.
  if (!next || next == worm.Get()) return;
  worm = next;
  // Starting points for the pickup listeners, which credit only what is gained from here on.
  lastFood = next->Food();
  lastGems = next->Gems();
  next->WormDiedAddListener([this] { OnDeath(); }, this);
  next->FoodEatenAddListener(
      [this] {
        if (WormController* w = worm.Get()) {
          // Adds the gain since the last event: with lastFood 5 and Food() 8, level and run each
          // get 3, then lastFood becomes 8. Between levels only the run is credited.
          if (inLevel) level.leaves += w->Food() - lastFood;
          runLeaves += w->Food() - lastFood;
          lastFood = w->Food();
        }
      },
      this);
  next->GemsReachedAddListener(
      [this] {
        if (WormController* w = worm.Get()) {
          if (inLevel) level.gems += w->Gems() - lastGems;
          runGems += w->Gems() - lastGems;
          lastGems = w->Gems();
        }
      },
      this);
}

void BalanceTracker::Observe(engine::Scene& s) {
  scene = &s;
  if (!spawner) spawner = s.FindObjectOfType<LevelSpawner>();
  LevelSpawner* levels = spawner.Get();
  if (!levels) return;
  if (LevelModule* module = levels->SpawnedLevelModule(); module && module != lastSpawned.Get()) {
    lastSpawned = module;
    TrackNewModule(*levels, *module);
  }
  WormController* w = worm.Get();
  if (!w || w->IsDead()) return;
  const float y = w->transform().position().y;
  // Newest first, so the later module wins where spans overlap. If no span holds the worm, the
  // current module stays as it was.
  for (int i = static_cast<int>(tracked.size()) - 1; i >= 0; --i) {
    const Tracked& t = tracked[static_cast<std::size_t>(i)];
    // Half-open, so a worm exactly on a shared edge belongs to the upper module alone.
    if (y >= t.y0 && y < t.y1) {
      if (i != current) EnterModule(i);
      return;
    }
  }
}

void BalanceTracker::TrackNewModule(LevelSpawner& levels, LevelModule& module) {
  Tracked t;
  t.object = &module.gameObject();
  t.y0 = module.transform().position().y;
  t.y1 = module.topPoint ? module.topPoint->transform().position().y
                         : t.y0 + static_cast<float>(LevelModule::LevelModuleLength);
  const bool tutorial = module.gameObject().name == TUTORIAL_MODULE;
  const bool special = levels.CurrentSpecialLevelRarity() != SpecialLevelRarity::None &&
                       levels.LevelCounter() % LevelSpawner::SPECIAL_LEVEL_INDEX == 0;
  t.attempt.run = run;
  t.attempt.level = levels.LevelCounter();
  t.attempt.block = tutorial || special ? 0 : levels.CurrentLevelNumber();
  t.attempt.module = tutorial ? TUTORIAL_MODULE : levels.SpawnedModuleID();
  levelNames[t.attempt.level] = tutorial ? TUTORIAL_MODULE : levels.CurrentLevel() ? levels.CurrentLevel()->name : "";

  // The calm at its edges: from its bottom to the first thing that kills, and from the last to its top.
  CalmStretch calm;
  calm.module = t.attempt.module;
  calm.block = t.attempt.block;
  // Start inverted, so that min and max can pull them to the outermost hazard edges.
  float low = t.y1, high = t.y0;
  for (Obstacle* obstacle : module.gameObject().GetComponentsInChildren<Obstacle>(true)) {
    ObstacleClassification c;
    if (!Classify(*obstacle, c) || c.kind != ObstacleKind::Killer) continue;
    bool counted = false;
    // Each collider widens the span, but an obstacle counts as one hazard however many it has, and
    // as none without a collider.
    for (const auto& component : obstacle->gameObject().components()) {
      const auto* collider = dynamic_cast<const engine::Collider2D*>(component.get());
      if (!collider) continue;
      const engine::Bounds2D b = collider->bounds();
      low = std::min(low, b.min.y);
      high = std::max(high, b.max.y);
      counted = true;
    }
    calm.hazards += counted ? 1 : 0;
  }
  if (calm.hazards > 0) {
    // For a module from 0 to 40 with hazards at 10 to 15 and 22 to 30, bottom is 10 and top is 40
    // - 30 = 10. A hazard reaching past an edge gives 0 there.
    calm.bottom = std::max(0.0f, low - t.y0);
    calm.top = std::max(0.0f, t.y1 - high);
  } else {
    // With nothing that kills, the whole height counts as calm from both edges.
    calm.bottom = calm.top = t.y1 - t.y0;
  }
  if (!tutorial) figures.calm.push_back(calm);
  tracked.push_back(std::move(t));
}

void BalanceTracker::EnterModule(int index) {
  if (current >= 0) {
    Tracked& left = tracked[static_cast<std::size_t>(current)];
    // A module the worm died in is already counted as failed, so leaving it after a revive does
    // not add a pass.
    if (!left.counted) {
      left.attempt.passed = true;
      figures.modules.push_back(left.attempt);
      left.counted = true;  // counted; not again
    }
  }
  current = index;
  const ModuleAttempt& entered = tracked[static_cast<std::size_t>(index)].attempt;
  // Modules of one level share its number, so moving between them keeps the same attempt open.
  if (!inLevel || level.number != entered.level) {
    if (inLevel) CloseLevel(false);
    level = LevelAttempt{};
    level.run = run;
    level.number = entered.level;
    level.block = entered.block;
    level.name = levelNames[entered.level];
    inLevel = true;
  }
}

void BalanceTracker::CloseLevel(bool completed) {
  if (!inLevel) return;
  // Cleared before the early return below, so a dropped level takes no more pickups or deaths
  // either.
  inLevel = false;
  // A level left unfinished without a death (the run was restarted from the menu) says nothing.
  if (!completed && level.deaths == 0) return;
  // A level finished after a revive has deaths of at least 1 and so is recorded as not passed.
  level.passed = completed && level.deaths == 0;
  figures.levels.push_back(level);
}

// The last module is settled here because EnterModule counts a module only when another one is
// entered.
void BalanceTracker::OnLevelComplete() {
  if (current >= 0) {
    Tracked& last = tracked[static_cast<std::size_t>(current)];
    if (!last.counted) {
      last.attempt.passed = true;
      figures.modules.push_back(last.attempt);
      last.counted = true;
    }
    current = -1;
  }
  CloseLevel(true);
}

void BalanceTracker::OnDeath() {
  WormController* w = worm.Get();
  const engine::GameObject* cause = w ? w->CauseOfDeath() : nullptr;
  int where = ModuleOf(cause, tracked);
  // A cause that is missing or lies outside the tracked modules is put down to the module the worm
  // was in. If there is none either, the record keeps level 0 and empty names.
  if (where < 0) where = current;
  DeathRecord d;
  d.frame = scene ? scene->time().frameCount : 0;
  d.seconds = Now();
  d.run = run;
  d.obstacle = ObstacleClassOf(cause);
  d.score = manager ? manager->Score() : 0;
  if (where >= 0) {
    Tracked& t = tracked[static_cast<std::size_t>(where)];
    d.level = t.attempt.level;
    d.block = t.attempt.block;
    d.module = t.attempt.module;
    d.levelName = levelNames[t.attempt.level];
    // A second death in the same module adds a death record and raises the level's count, but not
    // another module attempt.
    if (!t.counted) {
      t.attempt.passed = false;
      figures.modules.push_back(t.attempt);
      t.counted = true;
    }
  }
  if (inLevel) ++level.deaths;
  figures.deaths.push_back(d);
}

void BalanceTracker::OnRestart() {
  // Stored before the totals and the start time are reset below, as they still describe the run
  // that ended.
  figures.runs.push_back(RunLength{Now() - runStartedAt, runScore, runLeaves, runGems, true});
  CloseLevel(false);
  tracked.clear();
  levelNames.clear();
  // Must be reset along with the list: an old index would point past the end of the emptied
  // vector.
  current = -1;
  ++run;
  runStartedAt = Now();
  runScore = 0;
  runLeaves = runGems = 0;
}

BalanceFigures BalanceTracker::Figures(double now) const {
  // Works on a copy, so asking in mid-session neither ends the run nor adds it twice. A level
  // still open is not included.
  BalanceFigures f = figures;
  f.runs.push_back(RunLength{now - runStartedAt, runScore, runLeaves, runGems, false});
  return f;
}

}  // namespace quimbly::bot
