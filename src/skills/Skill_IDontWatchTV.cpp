#include "skills/Skill_IDontWatchTV.h"

#include "services/AdsController.h"

namespace quimbly {

void Skill_IDontWatchTV::Subscribe() {
  AdsController::OnRewardedVideoShowAddListener(this, &Skill_IDontWatchTV::TryToActivate);
}

void Skill_IDontWatchTV::Activate() {
  // The video playing now still plays; the controller grants the next request at once.
  if (AdsController* ads = AdsController::Instance()) ads->DontWatchTV();
  CountFiring();
}

std::string Skill_IDontWatchTV::GetSkillTitle(bool withLVL) const {
  return skill_text::Title(config.skillTitle, level, withLVL, false);
}

}  // namespace quimbly
