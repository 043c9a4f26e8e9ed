#pragma once
// A permanent bonus: the tail scale lengthens the shed tail by a larger coefficient. The tail
// scale reads BonusTailCoefficient() (0 while the skill is locked) or listens for its changes.
#include "skills/Skill.h"

namespace quimbly {

class Skill_GrowEvenMore : public Skill {
 public:
  GrowEvenMoreConfig config;

  void Init() override;
  void Activate() override;
  void Upgrade() override;
  const SkillConfig* BaseConfig() const override { return &config; }

  // The coefficient of the current level; 0 while locked (no bonus: the scale keeps its own).
  float BonusTailCoefficient() const;
  // Raised with the new coefficient when the skill is set up or gains a level.
  QUIMBLY_EVENT_ACCESSORS(BonusTailCoefficientChanged, bonusTailCoefficientChanged)

 private:
  engine::Event<float> bonusTailCoefficientChanged;
};

}  // namespace quimbly
