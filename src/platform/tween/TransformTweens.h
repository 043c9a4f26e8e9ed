#pragma once
// Tweens of a transform's position, scale and rotation on the current manager. Each is bound to
// the transform (KillTweens(&transform) stops it) and dies with its object.
//
// Per-axis moves change only their axis, so a MoveX and a MoveY can run together. Euler
// rotations are in degrees (Z, then X, then Y) and take the short way unless asked otherwise.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/tween/Tween.h"

namespace engine {

class Transform;

Tween TweenMove(Transform& transform, glm::vec3 to, float duration);
Tween TweenMoveX(Transform& transform, float to, float duration);
Tween TweenMoveY(Transform& transform, float to, float duration);
Tween TweenMoveZ(Transform& transform, float to, float duration);
Tween TweenLocalMove(Transform& transform, glm::vec3 to, float duration);
Tween TweenLocalMoveX(Transform& transform, float to, float duration);
Tween TweenLocalMoveY(Transform& transform, float to, float duration);
Tween TweenLocalMoveZ(Transform& transform, float to, float duration);

Tween TweenScale(Transform& transform, glm::vec3 to, float duration);
Tween TweenScale(Transform& transform, float uniform, float duration);

Tween TweenRotate(Transform& transform, glm::vec3 eulerDegrees, float duration,
                  RotateMode mode = RotateMode::Fast);
Tween TweenLocalRotate(Transform& transform, glm::vec3 eulerDegrees, float duration,
                       RotateMode mode = RotateMode::Fast);
Tween TweenRotateQuaternion(Transform& transform, glm::quat to, float duration);
Tween TweenLocalRotateQuaternion(Transform& transform, glm::quat to, float duration);

}  // namespace engine
