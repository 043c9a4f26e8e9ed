#pragma once
// The idle animation of a prize lying in the level: its picture bobs up and down. Destroyed when
// the prize is picked up, which puts the picture back in place.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace quimbly {

class PrizeIdleBob : public engine::Component {
 public:
  static constexpr float AMPLITUDE = 0.15f;  // units
  static constexpr float PERIOD = 1.2f;      // seconds

  engine::Handle<engine::GameObject> target;

  void Update() override;
  void OnDestroy() override;

 private:
  float time = 0.0f;
};

}  // namespace quimbly
