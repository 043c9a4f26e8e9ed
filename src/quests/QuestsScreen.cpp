// Minimal stand-in until the quests screen is built.
#include "quests/QuestsScreen.h"

#include "game_flow/GameManager.h"
#include "progress/PlayerStuff.h"
#include "quests/QuestManager.h"
#include "skills/SkillsManager.h"

namespace quimbly {

void QuestsScreen::Open(bool afterRun) {
  if (!afterRun) return;  // nothing to show yet outside a run's end
  if (QuestManager* quests = QuestManager::Instance()) quests->CheckQuestsCompletition();
  if (SkillsManager* skills = SkillsManager::Instance()) {
    bool finished = false;
    const engine::ListenerToken token = skills->FinishedGettingExperienceAddListener([&finished] { finished = true; });
    // One milestone per call, as the screen would show them; bounded by the milestone count.
    const std::size_t calls = skills->skillsUpgradingConfig.skillMilestones.size() + 1;
    for (std::size_t i = 0; i < calls && !finished; ++i) skills->CheckForUpgradedSkill();
    skills->FinishedGettingExperienceRemoveListener(token);
  }
  if (PlayerStuff* player = PlayerStuff::Instance()) player->SavePlayerStuff();
  if (GameManager* manager = GameManager::Instance()) manager->ExitGame();
}

}  // namespace quimbly
