/*
 * Feeds the skill's level into its chance and runs the effect when a roll succeeds. Init leaves a
 * locked skill without a chance or a subscription.
 */
#include "skills/ChanceSkill.h"

namespace quimbly {

void ChanceSkill::Init() {
  if (level >= 1) SetUp();
}

void ChanceSkill::Upgrade() {
  // The level rises first because Set reads it. Subscribing only at level 1 keeps later levels
  // from adding a second roll per trigger.
  AddLevel();
  chance.Set(Chances(), level, KeepsRunningChance());
  if (level == 1) Subscribe();
}

void ChanceSkill::SetUp() {
  chance.Set(Chances(), level, KeepsRunningChance());
  Subscribe();
}

void ChanceSkill::TryToActivate() {
  if (chance.Roll()) Activate();
}

std::string ChanceSkill::GetSkillDescription() const {
  const SkillConfig* config = BaseConfig();
  return config ? skill_text::Fill(config->skillDescription, skill_text::ChanceText(Chances(), level)) : "NO STRING";
}

}  // namespace quimbly
