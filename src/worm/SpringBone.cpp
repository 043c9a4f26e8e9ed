#include "worm/SpringBone.h"

#include <algorithm>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Bone2D.h"
#include "worm/SpringCollider.h"
#include "worm/SpringManager.h"

namespace quimbly {

namespace {
constexpr float DEFAULT_BONE_LENGTH = 0.5f;
constexpr float EPSILON = 1e-6f;

// The shortest rotation turning unit vector `from` onto unit vector `to`.
glm::quat FromToRotation(glm::vec3 from, glm::vec3 to) {
  const float d = glm::dot(from, to);
  if (d < -1.0f + EPSILON) {
    // Opposite: half a turn about any axis at right angles to `from`.
    glm::vec3 axis = glm::cross(glm::vec3(0.0f, 0.0f, 1.0f), from);
    if (glm::length(axis) < EPSILON) axis = glm::cross(glm::vec3(1.0f, 0.0f, 0.0f), from);
    return glm::angleAxis(glm::pi<float>(), glm::normalize(axis));
  }
  const glm::vec3 c = glm::cross(from, to);
  return glm::normalize(glm::quat(1.0f + d, c.x, c.y, c.z));
}

// Euler degrees applied Z, then X, then Y (the transforms' convention).
glm::quat EulerRotation(glm::vec3 degrees) {
  const glm::vec3 r = glm::radians(degrees);
  return glm::angleAxis(r.y, glm::vec3(0.0f, 1.0f, 0.0f)) * glm::angleAxis(r.x, glm::vec3(1.0f, 0.0f, 0.0f)) *
         glm::angleAxis(r.z, glm::vec3(0.0f, 0.0f, 1.0f));
}

// Normalised linear blend, taking the short way round as a quaternion lerp should.
glm::quat Nlerp(glm::quat from, glm::quat to, float t) {
  if (glm::dot(from, to) < 0.0f) to = -to;
  const glm::quat q = from * (1.0f - t) + to * t;
  const float len = glm::length(q);
  return len > EPSILON ? q / len : to;
}
}  // namespace

void SpringBone::Awake() {
  m_Bone = gameObject().GetComponent<engine::Bone2D>();
  trs = &transform();
  localRotation = trs->localRotation();
  managerRef = GetParentSpringManager(*trs);
}

void SpringBone::Start() { InitTip(); }

void SpringBone::OnDestroy() { onDestroy.Invoke(); }

SpringManager* SpringBone::GetParentSpringManager(engine::Transform& t) {
  for (engine::Transform* p = &t; p; p = p->parent())
    if (auto* manager = p->gameObject().GetComponent<SpringManager>()) return manager;
  return nullptr;
}

glm::vec3 SpringBone::EndPoint() const {
  if (m_Bone) return m_Bone->endPosition();
  const engine::Transform& t = transform();
  float length = DEFAULT_BONE_LENGTH;
  if (t.childCount() > 0) length = std::max(0.0f, t.GetChild(0)->localPosition().x);
  return t.position() + t.TransformDirection({1.0f, 0.0f, 0.0f}) * length;
}

void SpringBone::InitTip() {
  trs = &transform();
  springLength = glm::length(EndPoint() - trs->position());
  currTipPos = prevTipPos = EndPoint();
  tipReady = true;
}

void SpringBone::ForceUpdate() {
  trs = &transform();
  currTipPos = prevTipPos = EndPoint();
}

void SpringBone::UpdateSpring() {
  if (!trs) trs = &transform();
  engine::Transform& bone = *trs;
  if (!isAnimated) bone.SetLocalRotation(localRotation);
  // A bone whose spring has not started yet (a segment still growing) only holds its rest pose.
  if (!tipReady) {
    if (!isActiveAndEnabled()) return;
    InitTip();
  }
  const glm::quat orgRotation = bone.rotation();
  const glm::vec3 origin = bone.position();

  // The frame time appears squared in both the forces and the step and cancels: the step is
  // position based, so it never divides by a zero frame time.
  glm::vec3 force = orgRotation * glm::vec3(stiffnessForce, 0.0f, 0.0f);
  force += (prevTipPos - currTipPos) * dragForce;
  force += springForce;
  const glm::vec3 temp = currTipPos;
  currTipPos = (currTipPos - prevTipPos) + currTipPos + force;

  glm::vec3 toTip = currTipPos - origin;
  if (glm::length(toTip) > EPSILON) currTipPos = origin + glm::normalize(toTip) * springLength;
  for (const engine::Handle<SpringCollider>& handle : colliders) {
    const SpringCollider* collider = handle.Get();
    if (!collider) continue;
    const glm::vec3 centre = collider->transform().position();
    const float reach = radius + collider->radius;
    const glm::vec3 away = currTipPos - centre;
    if (glm::length(away) > reach) continue;
    if (glm::length(away) > EPSILON) currTipPos = centre + glm::normalize(away) * reach;
    toTip = currTipPos - origin;
    if (glm::length(toTip) > EPSILON) currTipPos = origin + glm::normalize(toTip) * springLength;
  }
  prevTipPos = temp;

  toTip = currTipPos - origin;
  const glm::vec3 axis = orgRotation * glm::vec3(1.0f, 0.0f, 0.0f);
  if (glm::length(toTip) <= EPSILON) return;
  const glm::quat aim = FromToRotation(glm::normalize(axis), glm::normalize(toTip));
  const glm::quat target = aim * orgRotation * EulerRotation(additionalTurnAngle);
  const float ratio = managerRef ? managerRef->dynamicRatio : 1.0f;
  bone.SetRotation(Nlerp(orgRotation, target, ratio));
}

}  // namespace quimbly
