#pragma once
// Turns a sound source up while its object is on screen and down when it leaves it (decorations
// and obstacles that hum only where the player can see them).
#include "platform/core/Component.h"

namespace engine {
class AudioSource;
}

namespace quimbly {

class OnBecameVisibleAudioSourceVolumeController : public engine::Component {
 public:
  engine::Handle<engine::AudioSource> targetAudioSource;

  void OnBecameVisible() override;
  void OnBecameInvisible() override;
};

}  // namespace quimbly
