/*
 * Routes the message PlaySkeletonSound, matched by its exact name, to the audio manager.
 */
#include "screens/SkeletonHandler.h"

#include "audio/AudioClipsKeys.h"
#include "audio/AudioManager.h"
#include "game_flow/GameManager.h"

namespace quimbly {

void SkeletonHandler::PlaySkeletonSound() {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayAudio(AudioClipsKeys::SkeletonPart2);
}

void SkeletonHandler::OnDisable() {
  // With no GameManager nothing is stopped, even if an AudioManager is still there.
  if (!GameManager::Instance()) return;
  if (AudioManager* audio = AudioManager::Instance()) audio->StopNonLoopedSound();
}

bool SkeletonHandler::HandleMessage(std::string_view name, const engine::MessageArg& arg) {
  (void)arg;
  // Returning false reports that the name was not handled here.
  if (name != "PlaySkeletonSound") return false;
  PlaySkeletonSound();
  return true;
}

}  // namespace quimbly
