#pragma once
// Plays the game's sound effects by clip key on two sources (overlapping one-shots, one looping
// effect) and the music on a third, which follows the game state with its fades: the menu tune
// in PreGame, the in-game tune in Game, a fade-out at death.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

namespace quimbly {

class AudioLibrary;

class AudioManager : public engine::Component {
 public:
  static constexpr float FADE_STEP = 0.1f;          // volume per step
  static constexpr float FADE_STEP_SECONDS = 0.1f;  // wait between steps (and before a fade-in)

  static AudioManager* Instance();

  // Scene data.
  std::shared_ptr<AudioLibrary> audioLibrary;
  engine::Handle<engine::AudioSource> nonLoopedAudioSource;
  engine::Handle<engine::AudioSource> loopedAudioSource;  // set to loop in the scene
  engine::Handle<engine::AudioSource> musicAudioSource;
  std::shared_ptr<engine::AudioClip> mainMenuMusic;
  std::shared_ptr<engine::AudioClip> inGameMusic;

  // Once, over whatever the one-shot source is playing. An unknown key plays nothing.
  void PlayAudio(std::string_view key);
  void PlayAudioClipByKey(std::string_view key) { PlayAudio(key); }
  // Replaces the looping effect. An unknown key leaves the looped source without a clip.
  void PlayAudioLooped(std::string_view key);
  void PlayLoopedAudioClipByKey(std::string_view key) { PlayAudioLooped(key); }
  void StopNonLoopedSound();
  void StopLoopedSound();
  // For callers that play a clip on their own source; nullptr for an unknown key.
  std::shared_ptr<engine::AudioClip> GetAudioClipFromLibraryByKey(std::string_view key) const;

  void HandleMusicAccordingToGameState();
  bool MusicIsFading() const { return musicIsFading; }

  // Every key asked to play, oldest first, one-shots and loops alike (the last few hundred).
  const std::vector<std::string>& PlayedKeys() const { return playedKeys; }

  void Start() override;
  void OnApplicationPause(bool paused) override;

 private:
  engine::Routine FadeIn();
  engine::Routine FadeOut();
  // One fade at a time: a new one replaces the one still running.
  void StartFade(engine::Routine routine);
  void CancelFades();
  void Remember(std::string_view key);

  bool musicIsFading = false;
  engine::RoutineId fade;
  std::vector<std::string> playedKeys;
};

}  // namespace quimbly
