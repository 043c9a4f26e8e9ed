/*
 * Switches the target source's volume between 1 and 0 on visibility notices, without starting or
 * stopping playback; a missing target is ignored.
 */
#include "audio/OnBecameVisibleAudioSourceVolumeController.h"

#include "platform/audio/AudioSource.h"

namespace quimbly {

void OnBecameVisibleAudioSourceVolumeController::OnBecameVisible() {
  if (engine::AudioSource* source = targetAudioSource.Get()) source->SetVolume(1.0f);
}

void OnBecameVisibleAudioSourceVolumeController::OnBecameInvisible() {
  if (engine::AudioSource* source = targetAudioSource.Get()) source->SetVolume(0.0f);
}

}  // namespace quimbly
