#pragma once
// A shed tail: crawls away down the column and, a second after it starts, tells the worm, whose
// tail-scale screen then opens with the tail's length and skin.
#include "platform/core/Component.h"

namespace quimbly {

class WormShedTail : public engine::Component {
 public:
  static constexpr float SPEED = 7.0f;
  static constexpr float ANNOUNCE_DELAY = 1.0f;
  static constexpr float LIFETIME = 4.0f;  // long gone off the screen by then

  void Start() override;
  void Update() override;

 private:
  void Announce();
};

}  // namespace quimbly
