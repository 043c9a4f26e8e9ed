/*
 * Keeps a bone's wind streaks turned to the wind and picks their animation. Awake subscribes to
 * the worm's wind and movement events. Their handlers store flags, direction and rotation and
 * leave the animation alone; Update reads that state each frame to start, switch or stop it. The
 * two isAnimating flags tell which streaks run, so a state is requested only on a change.
 * OnDestroy takes the subscriptions back.
 */
#include "worm/WindOnBone.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/core/Wiring.h"
#include "worm/WormController.h"
#include "worm/WormMovement.h"

namespace quimbly {

namespace {
constexpr float CROSS_FADE = 0.1f;
const glm::vec2 STREAK_AXIS{0.0f, -1.0f};

float UnsignedAngle(glm::vec2 a, glm::vec2 b) {
  const float la = glm::length(a), lb = glm::length(b);
  if (la < 1e-6f || lb < 1e-6f) return 0.0f;
  // Rounding can push the quotient just past 1 or -1, where acos would give NaN.
  const float c = glm::clamp(glm::dot(a, b) / (la * lb), -1.0f, 1.0f);
  return glm::degrees(std::acos(c));
}
}  // namespace

void WindOnBone::Awake() {
  parentBone = transform().parent();
  if (!windAnimator) windAnimator = gameObject().GetComponentInChildren<engine::Animator>(true);
  WormController* controller = gameObject().GetComponentInParent<WormController>();
  WormMovement* wormMovement = gameObject().GetComponentInParent<WormMovement>();
  worm = controller;
  movement = wormMovement;
  if (controller) {
    controller->WindAppliedAddListener(this, &WindOnBone::SetNewWindDirection);
    controller->WindRemovedAddListener(this, &WindOnBone::DisableWind);
  }
  if (wormMovement) {
    wormMovement->MovementStartedAddListener(this, &WindOnBone::StartLongerWind);
    wormMovement->MovementStopedAddListener(this, &WindOnBone::StopLongerWind);
  }
  windDisabled = true;
}

void WindOnBone::OnDestroy() {
  // The worm or its movement may be destroyed before this bone, so both are reached through
  // handles here.
  if (WormController* controller = worm.Get()) {
    controller->WindAppliedRemoveListener(this, &WindOnBone::SetNewWindDirection);
    controller->WindRemovedRemoveListener(this, &WindOnBone::DisableWind);
  }
  if (WormMovement* wormMovement = movement.Get()) {
    wormMovement->MovementStartedRemoveListener(this, &WindOnBone::StartLongerWind);
    wormMovement->MovementStopedRemoveListener(this, &WindOnBone::StopLongerWind);
  }
}

void WindOnBone::SetNewWindDirection(WindDirection direction) {
  windDirection = WindDirectionExctentions::GetWindVector(direction);
  windDisabled = false;
  // The unsigned angle is 90 for Left and for Right, so the cases below set the sign: -90 turns
  // the axis (0, -1) to (-1, 0), +90 turns it to (1, 0). Down keeps 0.
  float angle = UnsignedAngle(windDirection, STREAK_AXIS);
  switch (direction) {
    case WindDirection::Left:
      transform().SetLocalPosition({0.5f, 0.5f, 0.0f});
      angle = -angle;
      break;
    case WindDirection::Right:
      transform().SetLocalPosition({0.5f, -0.5f, 0.0f});
      break;
    default:
      transform().SetLocalPosition({0.0f, 0.0f, 0.0f});
      break;
  }
  persistentRotation = glm::angleAxis(glm::radians(angle), glm::vec3(0.0f, 0.0f, 1.0f));
}

void WindOnBone::DisableWind() { windDisabled = true; }

void WindOnBone::Update() {
  if (windDisabled) {
    StopAnimation();
    return;
  }
  // The streaks point along the wind whatever the bone does.
  transform().SetRotation(persistentRotation);
  StartAnimation();
}

void WindOnBone::LateUpdate() {
  // Again after the spring pass has turned the bone, so the streaks are drawn along the wind.
  if (!windDisabled) transform().SetRotation(persistentRotation);
}

void WindOnBone::CrossFadeTo(const char* state) {
  engine::Animator* animator = windAnimator.Get();
  if (!engine::Wired(animator != nullptr, "WindOnBone.windAnimator")) return;
  // The random value from 0 to 1 differs from call to call, so the bones' streaks need not run in
  // step.
  animator->CrossFade(state, CROSS_FADE, -1, engine::Random::Range(0.0f, 1.0f));
}

void WindOnBone::StartAnimation() {
  // Exact comparison works because both vectors come from GetWindVector. Once longerWind drops,
  // control falls through to the default streaks, as isAnimatingDefault is false by then.
  if (longerWind && windDirection == WindDirectionExctentions::GetWindVector(WindDirection::Down)) {
    StartLongAnimation();
    return;
  }
  // Update comes here every frame while wind blows; without this check the cross-fade would
  // restart each time.
  if (isAnimatingDefault) return;
  CrossFadeTo(DEFAULT_ANIMATION);
  isAnimatingDefault = true;
  isAnimatingLonger = false;
}

void WindOnBone::StartLongAnimation() {
  if (isAnimatingLonger) return;
  CrossFadeTo(LONGER_ANIMATION);
  isAnimatingLonger = true;
  isAnimatingDefault = false;
}

void WindOnBone::StopAnimation() {
  if (!isAnimatingDefault && !isAnimatingLonger) return;
  if (engine::Animator* animator = windAnimator.Get()) animator->Play(NO_ANIMATION);
  isAnimatingDefault = false;
  isAnimatingLonger = false;
}

}  // namespace quimbly
