#include "skills/Skill_FastAndFrantic.h"

#include "audio/AudioClipsKeys.h"
#include "audio/AudioManager.h"
#include "game_flow/GameManager.h"
#include "worm/WormController.h"

namespace quimbly {

void Skill_FastAndFrantic::Subscribe() {
  SubscribeToWorm();
  // The game spawns the new worm on a restart before this runs (it subscribed first).
  if (GameManager* manager = GameManager::Instance())
    manager->GameRestartedAddListener(this, &Skill_FastAndFrantic::SubscribeToWorm);
}

void Skill_FastAndFrantic::SubscribeToWorm() {
  GameManager* manager = GameManager::Instance();
  if (WormController* worm = manager ? WormOf(*manager) : nullptr)
    worm->FoodEatenAddListener(this, &Skill_FastAndFrantic::TryToActivate);
}

void Skill_FastAndFrantic::TryToActivate() {
  if (!chance.Roll()) return;
  GameManager* manager = GameManager::Instance();
  WormController* worm = manager ? WormOf(*manager) : nullptr;
  if (!worm) return;
  if (worm->ImmortalityDelay() > 0.0f) {
    // The burst would be swallowed by the immortality already running.
    chance.Fail();
    return;
  }
  Activate();
}

void Skill_FastAndFrantic::Activate() {
  GameManager* manager = GameManager::Instance();
  if (WormController* worm = manager ? WormOf(*manager) : nullptr)
    worm->TriggerFastAndFrantic(config.duration, config.speedModifier);
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayAudio(AudioClipsKeys::Immortality);
  CountFiring();
  onActivation.Invoke();
}

}  // namespace quimbly
