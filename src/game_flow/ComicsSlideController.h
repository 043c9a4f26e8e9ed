#pragma once
// One slide of the intro comic. Its animation plays while the slide is active: the picture fades
// in, stays a while, and then the animation brings the next slide on (ActivateNextSlide).
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {
class GameObject;
class SpriteRenderer;
}  // namespace engine

namespace quimbly {

class ComicsSlideController : public engine::Component {
 public:
  static constexpr float FADE_IN_DURATION = 0.5f;

  engine::Handle<engine::GameObject> nextSlide;
  engine::Handle<engine::SpriteRenderer> picture;  // faded in when the slide comes on
  float showSeconds = 2.5f;                        // from the slide's start to the next one

  void OnEnable() override;
  void ActivateNextSlide();
};

}  // namespace quimbly
