#pragma once
// The player's two switches, sound and vibration, kept in the preference store ("sound",
// "vibration": 1 on, anything else off; on when absent). Sound is switched through the two
// mixers' "Volume": `baseMixer` carries the game's own sources, `inGameMixer` those of the
// level's objects, which also fall silent whenever the game is not in Game.
#include <memory>

#include "platform/core/Component.h"

namespace engine {
class AudioMixer;
class AudioMixerGroup;
}  // namespace engine

namespace quimbly {

class SoundManager : public engine::Component {
 public:
  static constexpr const char* SOUND_KEY = "sound";
  static constexpr const char* VIBRATION_KEY = "vibration";
  static constexpr const char* VOLUME_PARAMETER = "Volume";
  static constexpr float VOLUME_ON_DB = 0.0f;
  static constexpr float VOLUME_OFF_DB = -80.0f;

  static SoundManager* Instance();
  // Where the level's objects send their sound (the in-game mixer's master group); nullptr when
  // the scene has no sound manager.
  static std::shared_ptr<engine::AudioMixerGroup> InGameOutput();
  // Where the game's own sources go (effects, music, the worm).
  static std::shared_ptr<engine::AudioMixerGroup> BaseOutput();

  // Scene data: set before the object is activated (its creation applies the stored switches).
  std::shared_ptr<engine::AudioMixer> baseMixer;
  std::shared_ptr<engine::AudioMixer> inGameMixer;

  bool SoundEnabled() const { return soundEnabled; }
  bool VibroEnabled() const { return vibroEnabled; }

  void EnableSound(bool save);
  void MuteSound(bool save);
  void EnableVibration();
  void DisableVibration();
  void ToggleSound();
  void ToggleVibro();
  void HandleInGameSoundsAccordingToGameState();

  // Creation applies the stored switches, so screens built after it read them right.
  void Awake() override;
  void Start() override;

 private:
  static void SetVolume(engine::AudioMixer* mixer, float decibels);

  bool soundEnabled = true;
  bool vibroEnabled = true;
};

}  // namespace quimbly
