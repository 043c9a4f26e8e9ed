#pragma once
// One spring on a worm bone: a tip point pulled back toward the bone's rest direction, damped,
// nudged by a tiny constant force and kept at a fixed distance; the bone then turns to point at
// it. The SpringManager on the worm root steps every bone once per frame, head first.
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace engine {
class Bone2D;
class Transform;
}  // namespace engine

namespace quimbly {

class SpringCollider;
class SpringManager;

class SpringBone : public engine::Component {
 public:
  float radius = 0.05f;  // tip radius against the colliders
  bool isUseEachBoneForceSettings = false;
  float stiffnessForce = 0.01f;
  float dragForce = 0.4f;
  glm::vec3 springForce{0.0f, -0.0001f, 0.0f};
  std::vector<engine::Handle<SpringCollider>> colliders;
  float threshold = 0.01f;  // updated only while the manager's dynamicRatio exceeds this
  bool isAnimated = false;  // false: the rest rotation is restored before every update
  // Carried pick-ups hang on the last bone and follow it when it goes.
  engine::Event<> onDestroy;
  SpringManager* managerRef = nullptr;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // The SpringManager on `transform` or the nearest one above it.
  static SpringManager* GetParentSpringManager(engine::Transform& transform);

  // Puts the tip on the bone's end point: the next update starts without velocity.
  void ForceUpdate();
  void SetAdditionalAngle(glm::vec3 degrees) { additionalTurnAngle = degrees; }
  glm::vec3 AdditionalAngle() const { return additionalTurnAngle; }
  void UpdateSpring();

  // Origin plus the bone's world x axis times its length (the child's offset when it has one).
  glm::vec3 EndPoint() const;
  glm::vec3 CurrTipPos() const { return currTipPos; }
  glm::vec3 PrevTipPos() const { return prevTipPos; }
  float SpringLength() const { return springLength; }
  glm::quat RestLocalRotation() const { return localRotation; }

 private:
  void InitTip();

  engine::Bone2D* m_Bone = nullptr;
  engine::Transform* trs = nullptr;
  float springLength = 0.0f;
  glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 currTipPos{0.0f};
  glm::vec3 prevTipPos{0.0f};
  glm::vec3 additionalTurnAngle{0.0f};
  bool tipReady = false;
};

}  // namespace quimbly
