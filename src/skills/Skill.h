#pragma once
// Minimal stand-in until the skills are built: a skill's type and the Wormhole bonus metres.
#include "platform/core/Component.h"
#include "skills/SkillType.h"

namespace quimbly {

class Skill : public engine::Component {
 public:
  SkillType skillType = SkillType::None;
  int bonusMeters = 0;

  virtual ~Skill() = default;
  virtual int GetBonusMeters() const { return bonusMeters; }
};

}  // namespace quimbly
