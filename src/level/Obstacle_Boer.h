#pragma once
// A drill: a cutting tool whose animation shows a warning sign before it bores out and plays its
// sound as it does (two animation events, heard through the AnimationEventHelper above it).
#include "level/Obstacle_Cut.h"

namespace engine {
class AudioSource;
}

namespace quimbly {

class Obstacle_Boer : public Obstacle_Cut {
 public:
  engine::Handle<engine::GameObject> alertSign;  // a child shown as a warning
  engine::Handle<engine::AudioSource> soundSource;

  void Awake() override;

  void ActivateAlertSign();
  void DeactivateAlertSign();
  void PlaySound();
};

}  // namespace quimbly
