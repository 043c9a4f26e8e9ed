#include "scene/StandInSkinReveal.h"

#include "game_flow/GameManager.h"
#include "level/SkinEgg.h"
#include "screens/RateUsPopup.h"

namespace quimbly {

void StandInSkinReveal::Awake() {
  SkinEgg::SkinCollected().AddListener([this](int id) { OnSkinCollected(id); }, this);
}

void StandInSkinReveal::OnSkinCollected(int) {
  if (revealing) return;
  revealing = true;
  // The level end first reaches its safe spot (the egg is collected just before); the reveal
  // takes over from there, before the tail scale opens.
  Invoke("Hold", HOLD_DELAY, [this] {
    if (GameManager* manager = GameManager::Instance()) manager->SetGameState(GameState::PostLevelReward);
    Invoke("EggBroken", EGG_BREAK_DELAY, [this] { onSpawnedEggBroken.Invoke(); });
    Invoke("Close", SHOW_TIME, [this] { Close(); });
  });
}

void StandInSkinReveal::Close() {
  revealing = false;
  onScreenClosed.Invoke();
  if (GameManager* manager = GameManager::Instance())
    manager->SetGameState(RateUsPopup::ShouldAskNow() ? GameState::RateUs : GameState::TailScale);
}

}  // namespace quimbly
