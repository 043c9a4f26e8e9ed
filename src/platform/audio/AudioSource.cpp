/*
 * Plays one main voice and a list of one-shots through AudioDevice and keeps their volume in step
 * with the source. Mute, own volume and mixer gain become one effective value, which ApplyVolume
 * pushes to the voices when it differs from the last one. Enabling registers the source with the
 * scene's AudioSystem, whose Refresh picks up changes made directly to public fields or mixer
 * groups; disabling stops the voices and unregisters.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Scene.h"

namespace engine {

void AudioSource::SetVolume(float value) {
  // Capped so that fades stepping by 0.1 land exactly on 0 and 1.
  volume_ = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
  ApplyVolume(EffectiveVolume());
}

float AudioSource::EffectiveVolume() const {
  if (mute) return 0.0f;
  float gain = volume_ * (outputAudioMixerGroup ? outputAudioMixerGroup->LinearVolume() : 1.0f);
  // Mixer groups may amplify, so the product can exceed 1: a volume of 0.5 through a group at +20
  // dB gives 5 and is cut to 1.
  return std::clamp(gain, 0.0f, 1.0f);
}

void AudioSource::Play() {
  // The old voice is stopped before the clip is checked, so Play without a clip silences the main
  // voice.
  AudioDevice::Stop(main_);
  main_ = {};
  if (!clip) return;
  float effective = EffectiveVolume();
  main_ = AudioDevice::Play(*clip, loop, effective);
  appliedVolume_ = effective;
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShotClip, float volumeScale) {
  if (!oneShotClip) return;  // playing nothing is silence
  std::erase_if(oneShots_, [](const OneShot& o) { return !AudioDevice::IsAlive(o.voice); });
  // The scale has a floor but no ceiling. It is stored with the voice because later volume changes
  // must multiply it in again: scale 0.5 at effective volume 0.8 plays at 0.4.
  float scale = std::isnan(volumeScale) ? 0.0f : std::max(volumeScale, 0.0f);
  float effective = EffectiveVolume();
  VoiceId voice = AudioDevice::Play(*oneShotClip, false, effective * scale);
  if (voice) oneShots_.push_back({voice, scale});
}

void AudioSource::Pause() {
  AudioDevice::Pause(main_);
  for (const OneShot& o : oneShots_) AudioDevice::Pause(o.voice);
}

void AudioSource::UnPause() {
  AudioDevice::Resume(main_);
  for (const OneShot& o : oneShots_) AudioDevice::Resume(o.voice);
}

void AudioSource::Stop() {
  AudioDevice::Stop(main_);
  main_ = {};
  for (const OneShot& o : oneShots_) AudioDevice::Stop(o.voice);
  oneShots_.clear();
}

bool AudioSource::isPlaying() const {
  auto sounding = [](VoiceId v) { return AudioDevice::IsAlive(v) && !AudioDevice::IsPaused(v); };
  if (sounding(main_)) return true;
  return std::any_of(oneShots_.begin(), oneShots_.end(),
                     [&](const OneShot& o) { return sounding(o.voice); });
}

int AudioSource::VoiceCount() const {
  int n = AudioDevice::IsAlive(main_) ? 1 : 0;
  for (const OneShot& o : oneShots_) n += AudioDevice::IsAlive(o.voice) ? 1 : 0;
  return n;
}

void AudioSource::Refresh() {
  if (main_ && !AudioDevice::IsAlive(main_)) main_ = {};
  std::erase_if(oneShots_, [](const OneShot& o) { return !AudioDevice::IsAlive(o.voice); });
  ApplyVolume(EffectiveVolume());
}

void AudioSource::ApplyVolume(float effective) {
  // appliedVolume_ starts at -1, outside the range of effective volumes, so the comparison cannot
  // match before a real volume has been recorded.
  if (effective == appliedVolume_) return;
  appliedVolume_ = effective;
  AudioDevice::SetVolume(main_, effective);
  for (const OneShot& o : oneShots_) AudioDevice::SetVolume(o.voice, effective * o.scale);
}

void AudioSource::OnEnable() {
  system_ = &AudioSystem::For(scene());
  system_->Register(this);
  if (playOnAwake && clip) Play();
}

// The voices are dropped, not paused, so enabling the source again starts from the beginning, and
// only if playOnAwake is set.
void AudioSource::OnDisable() {
  Stop();
  if (system_) system_->Unregister(this);
  system_ = nullptr;
}

}  // namespace engine
