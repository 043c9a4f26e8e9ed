/*
 * Plays the scythe's clip when the animation message arrives, using the audio source found in
 * Start and staying silent if the source or its clip is missing.
 */
#include "level/Scythe.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"

namespace quimbly {

void Scythe::Start() { soundSource = gameObject().GetComponent<engine::AudioSource>(); }

bool Scythe::HandleMessage(std::string_view name, const engine::MessageArg&) {
  if (name != "PlayScytheSound") return false;
  PlayScytheSound();
  return true;
}

void Scythe::PlayScytheSound() {
  if (soundSource && soundSource->clip) soundSource->PlayOneShot(soundSource->clip);
}

}  // namespace quimbly
