#pragma once
// The chance of a chance skill: a base chance per level, and the running chance of the next roll,
// which grows by half the base after every failed roll and falls back to the base after a
// success. With no upper bound, a run of bad luck always ends.
#include <vector>

namespace quimbly {

class SkillChance {
 public:
  // The base chance of `level` (entry level - 1). With `keepRunning`, the running chance keeps
  // what it gathered and the new base is added to it; otherwise it becomes the base.
  void Set(const std::vector<float>& chancesPerLevel, int level, bool keepRunning);
  // Draws 0..100 (both ends included); true when the draw is within the running chance, which
  // then returns to the base. A false roll grows it.
  bool Roll();
  bool Roll(float draw);  // with the draw given
  // A success that must not count (the effect cannot happen now): grows as a failure does.
  void Fail() { currentRealSkillChance += defaultSkillChance * 0.5f; }

  float defaultSkillChance = 0.0f;
  float currentRealSkillChance = 0.0f;
};

}  // namespace quimbly
