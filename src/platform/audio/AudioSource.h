#pragma once
// A component that plays clips: one main voice (Play, optionally looping) plus any number of
// overlapping one-shots. Its volume is capped to [0, 1] and scaled by its mixer group.
#include <memory>
#include <vector>

#include "platform/audio/AudioDevice.h"
#include "platform/core/Component.h"

namespace engine {

class AudioClip;
class AudioMixerGroup;
class AudioSystem;

class AudioSource : public Component {
 public:
  std::shared_ptr<AudioClip> clip;
  bool loop = false;        // read when Play starts the main voice
  bool playOnAwake = true;  // Play whenever the source becomes enabled
  bool mute = false;
  std::shared_ptr<AudioMixerGroup> outputAudioMixerGroup;  // none: straight to the device

  float volume() const { return volume_; }
  void SetVolume(float value);  // capped to [0, 1]; NaN counts as 0

  // Restarts the main voice with `clip` (one-shots go on).
  void Play();
  // Plays `oneShotClip` over whatever the source is already playing.
  void PlayOneShot(const std::shared_ptr<AudioClip>& oneShotClip, float volumeScale = 1.0f);
  void Pause();  // every voice of the source
  void UnPause();
  void Stop();  // every voice of the source
  // True while some voice of the source sounds (a paused one does not count).
  bool isPlaying() const;

  // The linear volume its voices get: mute, own volume and every mixer group above it.
  float EffectiveVolume() const;
  int VoiceCount() const;  // live voices, paused ones included

  // Once per frame (AudioSystem): forgets finished voices, follows volume and mixer changes.
  void Refresh();

  void OnEnable() override;
  void OnDisable() override;

 private:
  struct OneShot {
    VoiceId voice;
    float scale = 1.0f;
  };
  void ApplyVolume(float effective);

  float volume_ = 1.0f;
  VoiceId main_;
  std::vector<OneShot> oneShots_;
  float appliedVolume_ = -1.0f;  // effective volume last pushed to the voices
  AudioSystem* system_ = nullptr;
};

}  // namespace engine
