/*
 * Turns a transform property into a tween by pairing a getter and a setter over glm::vec4, the one
 * value type the manager works with. The public functions reach Make directly or through the axis
 * helpers, and Make creates the tween and binds it to the transform and its game object. The
 * callables hold a raw Transform pointer, so the tween must not run on after that object is gone;
 * the binding is what ties the two lifetimes together.
 */
#include "platform/tween/TransformTweens.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/tween/TweenManager.h"

namespace engine {
namespace {

using Kind = TweenManager::ValueKind;

Tween Make(Transform& transform, Kind kind, TweenGetter getter, TweenSetter setter,
           glm::vec4 end, float duration, bool angles = false,
           RotateMode mode = RotateMode::Fast) {
  TweenManager* manager = TweenManager::Current();
  // Without a current manager, or with an object already dead, the caller gets a null handle, on
  // which chained setters do nothing.
  if (!manager || !transform.gameObject().IsAlive()) return Tween();
  return manager
      ->Create(kind, std::move(getter), std::move(setter), end, duration, angles, mode)
      .SetTarget(&transform, transform.gameObject());
}

glm::vec4 V(glm::vec3 v) { return {v, 0.0f}; }
// Unused components stay zero; the axis setters read only x.
glm::vec4 V(float v) { return {v, 0.0f, 0.0f, 0.0f}; }
glm::vec4 V(glm::quat q) { return {q.x, q.y, q.z, q.w}; }
glm::vec3 V3(const glm::vec4& v) { return {v.x, v.y, v.z}; }
// glm::quat's constructor takes w first, while the vec4 form keeps w last, so the order changes
// here.
glm::quat Q(const glm::vec4& v) { return {v.w, v.x, v.y, v.z}; }

// One axis of the world position, the others left as they are at every step.
Tween MoveAxis(Transform& transform, int axis, float to, float duration) {
  Transform* t = &transform;
  return Make(
      transform, Kind::Float, [t, axis] { return V(t->position()[axis]); },
      [t, axis](const glm::vec4& v) {
        // The position is read again at every step, so a tween on another axis keeps its progress:
        // if y has reached 2 meanwhile, p carries y = 2 back.
        glm::vec3 p = t->position();
        p[axis] = v.x;
        t->SetPosition(p);
      },
      V(to), duration);
}

Tween LocalMoveAxis(Transform& transform, int axis, float to, float duration) {
  Transform* t = &transform;
  return Make(
      transform, Kind::Float, [t, axis] { return V(t->localPosition()[axis]); },
      [t, axis](const glm::vec4& v) {
        glm::vec3 p = t->localPosition();
        p[axis] = v.x;
        t->SetLocalPosition(p);
      },
      V(to), duration);
}

}  // namespace

Tween TweenMove(Transform& transform, glm::vec3 to, float duration) {
  Transform* t = &transform;
  // Writes the three axes at every step, so it competes with a per-axis move running on the same
  // transform.
  return Make(
      transform, Kind::Vec3, [t] { return V(t->position()); },
      [t](const glm::vec4& v) { t->SetPosition(V3(v)); }, V(to), duration);
}

Tween TweenMoveX(Transform& transform, float to, float duration) {
  return MoveAxis(transform, 0, to, duration);
}
Tween TweenMoveY(Transform& transform, float to, float duration) {
  return MoveAxis(transform, 1, to, duration);
}
Tween TweenMoveZ(Transform& transform, float to, float duration) {
  return MoveAxis(transform, 2, to, duration);
}

Tween TweenLocalMove(Transform& transform, glm::vec3 to, float duration) {
  Transform* t = &transform;
  return Make(
      transform, Kind::Vec3, [t] { return V(t->localPosition()); },
      [t](const glm::vec4& v) { t->SetLocalPosition(V3(v)); }, V(to), duration);
}

Tween TweenLocalMoveX(Transform& transform, float to, float duration) {
  return LocalMoveAxis(transform, 0, to, duration);
}
Tween TweenLocalMoveY(Transform& transform, float to, float duration) {
  return LocalMoveAxis(transform, 1, to, duration);
}
Tween TweenLocalMoveZ(Transform& transform, float to, float duration) {
  return LocalMoveAxis(transform, 2, to, duration);
}

Tween TweenScale(Transform& transform, glm::vec3 to, float duration) {
  Transform* t = &transform;
  return Make(
      transform, Kind::Vec3, [t] { return V(t->localScale()); },
      [t](const glm::vec4& v) { t->SetLocalScale(V3(v)); }, V(to), duration);
}

Tween TweenScale(Transform& transform, float uniform, float duration) {
  // A uniform 2 becomes (2, 2, 2).
  return TweenScale(transform, glm::vec3(uniform), duration);
}

Tween TweenRotate(Transform& transform, glm::vec3 eulerDegrees, float duration,
                  RotateMode mode) {
  Transform* t = &transform;
  // The angles flag is true so that Startup can wrap each axis: from 350 to 10 in Fast mode the
  // end becomes 370, a turn of 20 degrees instead of 340 back.
  return Make(
      transform, Kind::Vec3, [t] { return V(t->eulerAngles()); },
      [t](const glm::vec4& v) { t->SetEulerAngles(V3(v)); }, V(eulerDegrees), duration, true,
      mode);
}

Tween TweenLocalRotate(Transform& transform, glm::vec3 eulerDegrees, float duration,
                       RotateMode mode) {
  Transform* t = &transform;
  return Make(
      transform, Kind::Vec3, [t] { return V(t->localEulerAngles()); },
      [t](const glm::vec4& v) { t->SetLocalEulerAngles(V3(v)); }, V(eulerDegrees), duration,
      true, mode);
}

Tween TweenRotateQuaternion(Transform& transform, glm::quat to, float duration) {
  Transform* t = &transform;
  // Kind::Quat is interpolated by slerp along one arc, with both ends normalised at startup,
  // instead of angle by angle.
  return Make(
      transform, Kind::Quat, [t] { return V(t->rotation()); },
      [t](const glm::vec4& v) { t->SetRotation(Q(v)); }, V(to), duration);
}

Tween TweenLocalRotateQuaternion(Transform& transform, glm::quat to, float duration) {
  Transform* t = &transform;
  return Make(
      transform, Kind::Quat, [t] { return V(t->localRotation()); },
      [t](const glm::vec4& v) { t->SetLocalRotation(Q(v)); }, V(to), duration);
}

}  // namespace engine
