#pragma once
// The audio objects of the main scene: AudioManager with its three sources and the two music
// tunes, SoundManager with the two mixers, the clip library from its configuration file.
#include <string>

namespace engine {
class Scene;
}

namespace quimbly {

class AudioManager;
class SoundManager;

struct AudioObjects {
  AudioManager* audioManager = nullptr;
  SoundManager* soundManager = nullptr;
  std::string error;  // the broken library's problems; the game plays silent then
};

// Builds them in `scene` (the sound device is opened by the first clip loaded).
AudioObjects BuildAudio(engine::Scene& scene);

}  // namespace quimbly
