#pragma once
// The path of the player's skill progression: an ordered list of milestones, each giving one
// skill one level at a total experience (assets/config/skill_milestones.json).
#include <vector>

#include "skills/SkillType.h"

namespace quimbly {

struct SkillMilestone {
  SkillType skillType = SkillType::None;
  int requiredExperience = 0;  // cumulative; rises along the list
};

struct SkillsUpgradingConfig {
  std::vector<SkillMilestone> skillMilestones;

  // 0 for index -1, otherwise that milestone's total.
  int GetSkillRequiredExperience(int milestoneIndex) const;
  // What the milestone asks beyond the one before it (the stars the screens show).
  int GetSkillVisualRequiredExperience(int milestoneIndex) const;
};

}  // namespace quimbly
