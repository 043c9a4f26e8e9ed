/*
 * Looks up milestone totals and the steps between them. An index outside the list counts as 0, so
 * the first milestone's step is its whole total.
 */
#include "skills/SkillsUpgradingConfig.h"

namespace quimbly {

int SkillsUpgradingConfig::GetSkillRequiredExperience(int milestoneIndex) const {
  if (milestoneIndex < 0 || milestoneIndex >= static_cast<int>(skillMilestones.size())) return 0;
  return skillMilestones[static_cast<std::size_t>(milestoneIndex)].requiredExperience;
}

int SkillsUpgradingConfig::GetSkillVisualRequiredExperience(int milestoneIndex) const {
  // With totals 10 and 30, index 1 gives 30 - 10 = 20.
  return GetSkillRequiredExperience(milestoneIndex) - GetSkillRequiredExperience(milestoneIndex - 1);
}

}  // namespace quimbly
