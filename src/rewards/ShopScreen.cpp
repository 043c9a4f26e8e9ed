// Minimal stand-in until the shop is built.
#include "rewards/ShopScreen.h"

#include "game_flow/GameManager.h"
#include "platform/input/Input.h"
#include "progress/PlayerStuff.h"

namespace quimbly {

// Escape counts only in the Shop state, so pressing it elsewhere changes nothing here. The
// player's stored return state decides where it leads.
void ShopScreen::Update() {
  GameManager* manager = GameManager::Instance();
  PlayerStuff* player = PlayerStuff::Instance();
  if (!manager || !player || manager->CurrentGameState() != GameState::Shop) return;
  if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) manager->SetGameState(player->ShopReturnState());
}

}  // namespace quimbly
