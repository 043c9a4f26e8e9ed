#pragma once
// Minimal stand-in until the audio library is built: plays clips by key on a one-shot and a
// looped source. Clips come from `audioLibrary`, else from "<clipFolder>/<key>.ogg" under the
// assets (loaded on first use); with neither, a play is silent.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

namespace quimbly {

class AudioManager : public engine::Component {
 public:
  static AudioManager* Instance();

  std::map<std::string, std::shared_ptr<engine::AudioClip>> audioLibrary;
  std::string clipFolder;  // e.g. "audio/sfx"; empty: only the library
  engine::Handle<engine::AudioSource> nonLoopedAudioSource;
  engine::Handle<engine::AudioSource> loopedAudioSource;

  void PlayAudio(const std::string& key);
  void PlayAudioLooped(const std::string& key);
  void StopNonLoopedSound();
  void StopLoopedSound();
  std::shared_ptr<engine::AudioClip> GetAudioClipFromLibraryByKey(const std::string& key);

  // Every key asked to play, oldest first (one-shots and loops alike).
  const std::vector<std::string>& PlayedKeys() const { return playedKeys; }

 private:
  std::vector<std::string> playedKeys;
};

}  // namespace quimbly
