#pragma once
// The worm's partner at a skin reveal: she pops up when the revealed egg breaks and sends up a
// stream of hearts, in bursts of five, along the waypoints, until the reveal closes.
#include <vector>

#include <glm/vec2.hpp>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Scene.h"
#include "platform/ui/UIScreen.h"

namespace engine {
class Animator;
}
namespace engine::ui {
class RectTransform;
}

namespace quimbly {

class WifeAnimationController : public engine::ui::UIScreen {
 public:
  static constexpr float HEART_WHOLE_ANIMATION_TIME = 2.0f;
  static constexpr float FIRST_HEART_DELAY = 0.25f;
  static constexpr float BURST_PAUSE = 0.5f;
  static constexpr float HEART_GAP_MIN = 0.15f, HEART_GAP_MAX = 0.2f;
  static constexpr float HEART_START_SCALE = 0.1f;
  static constexpr float HEART_GROW_TIME = 0.1f;
  static constexpr float HEART_START_MOVE_TIME = 0.2f;
  static constexpr int NEAR_RANGE = 15;  // a random point near P lies within this of it
  static constexpr float HIDE_TIME = 0.3f;

  // Scene data.
  engine::Handle<engine::GameObject> wifeObject;
  engine::Handle<engine::Animator> wifeAnimator;  // with a "Hide" trigger; without it she shrinks away
  std::vector<engine::Handle<engine::ui::RectTransform>> heartsWaypoints;  // first to last
  engine::Template heartTemplate;  // one heart image (a RectTransform and an Image)

  // The reveal whose broken egg starts the partner and whose closing ends her.
  void SubscribeTo(engine::Event<>& spawnedEggBroken, engine::Event<>& screenClosed);

  void InitScreen() override;
  void ActivateWife();
  void DeactivateWife();
  void DisableWifeObject();
  static glm::vec2 GetRandomPointNearPosition(glm::vec2 position);

  int HeartsSent() const { return heartCount; }
  bool Streaming() const { return streaming; }
  // The wait after heart number `count` (1, 2, 3 ...): a pause after every fifth, from the fourth.
  static float WaitAfterHeart(int count);

 private:
  void SendHeart();

  int heartCount = 0;
  bool streaming = false;
};

}  // namespace quimbly
