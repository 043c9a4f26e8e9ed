#pragma once
// The two things every reward screen asks of the run: the current worm (whose run the rewards
// are paid into) and a sound by its clip key.
#include "audio/AudioManager.h"
#include "game_flow/GameManager.h"
#include "worm/WormController.h"

namespace quimbly {

inline WormController* RewardedWorm() {
  GameManager* manager = GameManager::Instance();
  return manager ? WormOf(*manager) : nullptr;
}

inline void PlayRewardSound(const char* key) {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayAudio(key);
}

}  // namespace quimbly
