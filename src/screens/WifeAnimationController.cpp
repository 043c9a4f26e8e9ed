/*
 * Shows the partner and keeps a stream of hearts running from one event to another. ActivateWife
 * schedules the first SendHeart, and each SendHeart builds a heart, starts its tweens and
 * schedules the next one. DeactivateWife stops the chain but leaves the hearts already in flight,
 * which play on until their fade ends.
 */
#include "screens/WifeAnimationController.h"

#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTweens.h"

namespace quimbly {

void WifeAnimationController::SubscribeTo(engine::Event<>& spawnedEggBroken, engine::Event<>& screenClosed) {
  spawnedEggBroken.AddListener(this, &WifeAnimationController::ActivateWife);
  screenClosed.AddListener(this, &WifeAnimationController::DeactivateWife);
}

void WifeAnimationController::InitScreen() {
  if (engine::GameObject* wife = wifeObject.Get()) wife->SetActive(false);
  gameObject().SetActive(true);
}

glm::vec2 WifeAnimationController::GetRandomPointNearPosition(glm::vec2 position) {
  // The + 1 allows for an integer Range that leaves out its upper bound, so each axis gets a whole
  // offset from -15 to 15.
  const float dx = static_cast<float>(engine::Random::Range(-NEAR_RANGE, NEAR_RANGE + 1));
  const float dy = static_cast<float>(engine::Random::Range(-NEAR_RANGE, NEAR_RANGE + 1));
  return position + glm::vec2(dx, dy);
}

float WifeAnimationController::WaitAfterHeart(int count) {
  // Counts 4, 9, 14 and so on give the 0.5 second pause; 5 to 8 give a random gap between 0.15 and
  // 0.2.
  return count % 5 == 4 ? BURST_PAUSE : engine::Random::Range(HEART_GAP_MIN, HEART_GAP_MAX);
}

void WifeAnimationController::ActivateWife() {
  if (engine::GameObject* wife = wifeObject.Get()) {
    wife->SetActive(true);
    // The shrink of an earlier closing may still be running; it is stopped and the full size
    // restored, or she would keep vanishing.
    engine::KillTweens(&wife->transform());
    wife->transform().SetLocalScale(glm::vec3(1.0f));
  }
  // A reveal within 0.3 seconds of the last closing would otherwise be cut short by the pending
  // switch-off, and a leftover SendHeart would run a second stream beside the new one.
  CancelInvoke("DisableWifeObject");
  CancelInvoke("SendHeart");
  heartCount = 0;
  streaming = true;
  Invoke("SendHeart", FIRST_HEART_DELAY, [this] { SendHeart(); });
}

void WifeAnimationController::SendHeart() {
  if (!streaming) return;
  ++heartCount;
  if (heartsWaypoints.empty() || !heartsWaypoints.front()) return;
  const glm::vec2 start = GetRandomPointNearPosition(heartsWaypoints.front()->anchoredPosition());
  engine::GameObject* heart = scene().Instantiate(heartTemplate, glm::vec3(0.0f),
                                                  glm::quat(1.0f, 0.0f, 0.0f, 0.0f), &transform());
  auto* rect = heart ? engine::ui::RectTransform::Of(*heart) : nullptr;
  if (rect) {
    rect->SetAnchoredPosition(start);
    engine::Transform& t = heart->transform();
    t.SetLocalScale(glm::vec3(HEART_START_SCALE, HEART_START_SCALE, 1.0f));
    // Grows for 0.1 seconds, holds for 0.1, then shrinks for 2, so the shrinking begins as the
    // heart sets off.
    engine::TweenSequence()
        .Append(engine::TweenScale(t, 1.0f, HEART_GROW_TIME))
        .AppendInterval(HEART_GROW_TIME)
        .Append(engine::TweenScale(t, 0.0f, HEART_WHOLE_ANIMATION_TIME).SetEase(engine::Ease::OutSine))
        .SetLink(*heart);
    engine::Sequence path = engine::TweenSequence();
    // A move from the start to the start: it only holds the heart still for 0.2 seconds while it
    // grows.
    path.Append(engine::ui::TweenAnchorPos(*rect, start, HEART_START_MOVE_TIME));
    const std::size_t legs = heartsWaypoints.size() - 1;
    for (std::size_t i = 1; i < heartsWaypoints.size(); ++i) {
      const glm::vec2 to = heartsWaypoints[i] ? heartsWaypoints[i]->anchoredPosition() : start;
      // The legs share the 2 seconds evenly: five waypoints make four legs of 0.5 each. With a
      // single waypoint the loop does not run, so there is no division by zero.
      path.Append(engine::ui::TweenAnchorPos(*rect, GetRandomPointNearPosition(to),
                                             HEART_WHOLE_ANIMATION_TIME / static_cast<float>(legs)));
    }
    path.SetEase(engine::Ease::OutSine).SetLink(*heart);
    if (auto* image = heart->GetComponent<engine::ui::Image>()) {
      engine::Handle<engine::GameObject> doomed(heart);
      // The fade starts together with the growing, so it ends at 2 seconds, before the 2.2 of the
      // scale and the path, and the heart is destroyed then.
      engine::ui::TweenFade(*image, 0.0f, HEART_WHOLE_ANIMATION_TIME).OnComplete([doomed] {
        if (engine::GameObject* h = doomed.Get()) h->scene().Destroy(h);
      });
    }
  }
  Invoke("SendHeart", WaitAfterHeart(heartCount), [this] { SendHeart(); });
}

void WifeAnimationController::DeactivateWife() {
  streaming = false;
  CancelInvoke("SendHeart");
  engine::GameObject* wife = wifeObject.Get();
  // Either way of leaving gets HIDE_TIME before the object is switched off.
  if (engine::Animator* animator = wifeAnimator.Get()) animator->SetTrigger("Hide");
  else if (wife) engine::TweenScale(wife->transform(), 0.0f, HIDE_TIME).SetEase(engine::Ease::InBack);
  Invoke("DisableWifeObject", HIDE_TIME, [this] { DisableWifeObject(); });
}

void WifeAnimationController::DisableWifeObject() {
  if (engine::GameObject* wife = wifeObject.Get()) wife->SetActive(false);
}

}  // namespace quimbly
