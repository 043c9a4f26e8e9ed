/*
 * Brings the worm back to life on its death if the chance roll succeeds, at most once between two
 * restarts. Subscribe hooks the worm's death and the restart event; a restart clears the flag and
 * hooks the worm again.
 */
#include "skills/Skill_Hallelujah.h"

#include "game_flow/GameManager.h"
#include "worm/WormController.h"

namespace quimbly {

void Skill_Hallelujah::Subscribe() {
  SubscribeToWorm();
  if (GameManager* manager = GameManager::Instance())
    manager->GameRestartedAddListener(this, &Skill_Hallelujah::OnGameRestarted);
}

void Skill_Hallelujah::OnGameRestarted() {
  wasActivated = false;
  SubscribeToWorm();
}

void Skill_Hallelujah::SubscribeToWorm() {
  GameManager* manager = GameManager::Instance();
  if (WormController* worm = manager ? WormOf(*manager) : nullptr)
    worm->WormDiedAddListener(this, &Skill_Hallelujah::TryToActivate);
}

void Skill_Hallelujah::TryToActivate() {
  // The flag is tested first, so a spent skill no longer rolls. A failed roll leaves it clear, and
  // the next death rolls again.
  if (wasActivated || !chance.Roll()) return;
  Activate();
  wasActivated = true;
}

void Skill_Hallelujah::Activate() {
  GameManager* manager = GameManager::Instance();
  if (WormController* worm = manager ? WormOf(*manager) : nullptr) worm->Revive();
  CountFiring();
  onActivation.Invoke();
}

}  // namespace quimbly
