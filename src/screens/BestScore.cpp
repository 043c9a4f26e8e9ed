/*
 * Writes the player's best run into the TextLabel on the same object, once at start and again at
 * each game restart.
 */
#include "screens/BestScore.h"

#include "game_flow/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/ui/TextLabel.h"
#include "progress/PlayerStuff.h"
#include "screens/GameScreen.h"

namespace quimbly {

void BestScore::Start() {
  text = gameObject().GetComponent<engine::ui::TextLabel>();
  if (GameManager* manager = GameManager::Instance()) manager->GameRestartedAddListener(this, &BestScore::UpdateBestScore);
  // The listener covers later restarts only; this call fills the label the first time.
  UpdateBestScore();
}

void BestScore::UpdateBestScore() {
  PlayerStuff* player = PlayerStuff::Instance();
  if (engine::ui::TextLabel* label = text.Get()) label->SetText(GameScreen::MetersText(player ? player->BestRunHighScore() : 0));
}

}  // namespace quimbly
