#pragma once
// Loops its object's own sound source while the object is on screen and stops it off screen.
#include "platform/core/Component.h"

namespace engine {
class AudioSource;
}

namespace quimbly {

class OnBecameVisibleSoundActivator : public engine::Component {
 public:
  void Start() override;
  void OnBecameVisible() override;
  void OnBecameInvisible() override;

 private:
  engine::AudioSource* Source();

  engine::Handle<engine::AudioSource> source;
};

}  // namespace quimbly
