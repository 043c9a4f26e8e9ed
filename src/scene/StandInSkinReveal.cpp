#include "scene/StandInSkinReveal.h"

#include "game_flow/GameManager.h"
#include "level/SkinEgg.h"
#include "screens/RateUsPopup.h"

namespace quimbly {

void StandInSkinReveal::Awake() {
  SkinEgg::SkinCollected().AddListener([this](int id) { OnSkinCollected(id); }, this);
}

void StandInSkinReveal::OnSkinCollected(int) {
  GameManager* manager = GameManager::Instance();
  if (!manager || revealing) return;
  revealing = true;
  manager->SetGameState(GameState::PostLevelReward);
  Invoke("EggBroken", EGG_BREAK_DELAY, [this] { onSpawnedEggBroken.Invoke(); });
  Invoke("Close", SHOW_TIME, [this] { Close(); });
}

void StandInSkinReveal::Close() {
  revealing = false;
  onScreenClosed.Invoke();
  if (GameManager* manager = GameManager::Instance())
    manager->SetGameState(RateUsPopup::ShouldAskNow() ? GameState::RateUs : GameState::TailScale);
}

}  // namespace quimbly
