/*
 * Hooks the inherited TryToActivate to the level builder's new-level event; on activation it asks
 * that builder for a gem level, counts the firing and notifies listeners.
 */
#include "skills/Skill_RubyHunter.h"

#include <cassert>

#include "level/LevelSpawner.h"

namespace quimbly {

void Skill_RubyHunter::Subscribe() {
  LevelSpawner* spawner = levelSpawner.Get();
  assert(spawner && "the scene gives Ruby hunter its level builder");
  if (spawner) spawner->NewLevelStartedAddListener(this, &Skill_RubyHunter::TryToActivate);
}

void Skill_RubyHunter::Activate() {
  if (LevelSpawner* spawner = levelSpawner.Get()) spawner->SetGemLevel();
  CountFiring();
  onActivation.Invoke();
}

}  // namespace quimbly
