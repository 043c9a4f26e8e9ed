// Minimal stand-in until the skills are built.
#include "skills/SkillsManager.h"

#include "skills/Skill.h"

namespace quimbly {

Skill* SkillsManager::GetSkillOfType(SkillType type) const {
  for (const auto& skill : skills)
    if (skill && skill->skillType == type) return skill.Get();
  return nullptr;
}

}  // namespace quimbly
