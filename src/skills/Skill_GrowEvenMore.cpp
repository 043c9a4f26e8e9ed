/*
 * Announces the tail bonus when the skill is set up or gains a level; Init stays silent while it
 * is locked.
 */
#include "skills/Skill_GrowEvenMore.h"

namespace quimbly {

void Skill_GrowEvenMore::Init() {
  if (level >= 1) Activate();
}

void Skill_GrowEvenMore::Upgrade() {
  // The level rises first, so Activate sends the new coefficient.
  AddLevel();
  Activate();
}

void Skill_GrowEvenMore::Activate() { bonusTailCoefficientChanged.Invoke(BonusTailCoefficient()); }

float Skill_GrowEvenMore::BonusTailCoefficient() const {
  if (level < 1) return 0.0f;
  return skill_text::At(config.bonusTailCoefficients, level - 1, 0.0f);
}

}  // namespace quimbly
