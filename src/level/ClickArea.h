#pragma once
// The touch-area hint: the part of the screen where holding the finger steers the worm, between
// the soil walls and from the bottom of the view up to the worm. In the tutorial it fades in
// when the worm has crawled in and out as soon as the worm moves; in any run a touch above the
// area makes a hidden area pulse once.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {
class GameObject;
class SpriteRenderer;
}  // namespace engine

namespace quimbly {

class WormMovement;

class ClickArea : public engine::Component {
 public:
  static constexpr float FADE_DURATION = 0.6f;

  engine::Handle<engine::GameObject> leftRelief;  // the soil walls on both sides
  engine::Handle<engine::GameObject> rightRelief;
  // Children of the area's object: the picture (a unit square, stretched over the area) and the
  // finger in its middle.
  engine::Handle<engine::SpriteRenderer> sprite;
  engine::Handle<engine::SpriteRenderer> hand;

  void Awake() override;
  void SetupEvents();
  void SilentInit();
  void Init();
  void Fade();
  void Pulse();

  bool IsVisible() const { return isVisible; }
  float Alpha() const;

 private:
  void SetAlpha(float alpha);
  void Show(bool shown);

  bool isVisible = false;
  engine::Handle<WormMovement> subscribedWorm;
};

}  // namespace quimbly
