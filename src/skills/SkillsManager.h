#pragma once
// Minimal stand-in until the skills are built: the list of skill objects and the look-up by type.
#include <vector>

#include "platform/core/Component.h"
#include "skills/SkillType.h"

namespace quimbly {

class Skill;

class SkillsManager : public engine::Component {
 public:
  std::vector<engine::Handle<Skill>> skills;

  // The first listed skill of that type, or nullptr.
  Skill* GetSkillOfType(SkillType type) const;
};

}  // namespace quimbly
