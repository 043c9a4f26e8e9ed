#pragma once
// What the game flow asks of the worm of a run. The worm's controller derives from it, so the hub
// spawns, starts, scores and revives the worm without knowing the worm's own classes.
#include "platform/core/Component.h"

namespace quimbly {

class RunWorm : public engine::Component {
 public:
  // The worm's crawl-in at the start of a run; `skipLevels` for a wormhole start.
  virtual void StartEntryMovement(bool skipLevels) = 0;
  virtual void Revive() = 0;

  // What the run has collected so far.
  virtual int Food() const = 0;
  virtual int Gems() const = 0;
  // The level's own counts, cleared by the hub once the level end has judged them.
  virtual int FoodEatenThisLevel() const = 0;
  virtual int TailCutsThisLevel() const = 0;
  virtual void ClearCurrentLevelStats() = 0;
  virtual bool IsOnSlime() const = 0;
  virtual bool IsMoving() const = 0;
};

}  // namespace quimbly
