/*
 * Rolls against a running chance that carries over from one roll to the next.
 */
#include "skills/SkillChance.h"

#include "platform/core/Random.h"
#include "skills/Skill.h"

namespace quimbly {

void SkillChance::Set(const std::vector<float>& chancesPerLevel, int level, bool keepRunning) {
  defaultSkillChance = skill_text::At(chancesPerLevel, level - 1, 0.0f);
  // With a base of 10, two failed rolls raise the chance to 20; a new level with base 15 then
  // makes it 35 if kept, otherwise 15.
  currentRealSkillChance = keepRunning ? currentRealSkillChance + defaultSkillChance : defaultSkillChance;
}

bool SkillChance::Roll() { return Roll(engine::Random::Range(0.0f, 100.0f)); }

bool SkillChance::Roll(float draw) {
  if (draw <= currentRealSkillChance) {
    currentRealSkillChance = defaultSkillChance;
    return true;
  }
  Fail();
  return false;
}

}  // namespace quimbly
