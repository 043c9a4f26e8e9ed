#pragma once
// Position, rotation and scale of a scene object, local to its parent.
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace engine {

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject& owner) : gameObject_(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return *gameObject_; }

  // Local values.
  glm::vec3 localPosition() const { return localPosition_; }
  void SetLocalPosition(glm::vec3 p);
  glm::quat localRotation() const { return localRotation_; }
  void SetLocalRotation(glm::quat r);
  glm::vec3 localScale() const { return localScale_; }
  void SetLocalScale(glm::vec3 s);
  // Degrees; applied Z first, then X, then Y.
  glm::vec3 localEulerAngles() const;
  void SetLocalEulerAngles(glm::vec3 degrees);

  // World values, derived from the parents.
  glm::vec3 position() const;
  void SetPosition(glm::vec3 p);
  glm::quat rotation() const;
  void SetRotation(glm::quat r);
  glm::vec3 eulerAngles() const;
  void SetEulerAngles(glm::vec3 degrees);
  glm::vec3 lossyScale() const;
  glm::mat4 localToWorldMatrix() const;
  glm::mat4 worldToLocalMatrix() const;

  glm::vec3 TransformPoint(glm::vec3 p) const;
  glm::vec3 InverseTransformPoint(glm::vec3 p) const;
  glm::vec3 TransformDirection(glm::vec3 d) const;  // rotation only
  glm::vec3 InverseTransformDirection(glm::vec3 d) const;
  glm::vec3 TransformVector(glm::vec3 v) const;  // rotation and scale
  glm::vec3 right() const;
  glm::vec3 up() const;
  glm::vec3 forward() const;
  void Translate(glm::vec3 delta, bool worldSpace = false);
  void Rotate(glm::vec3 eulerDegrees, bool worldSpace = false);

  // Hierarchy.
  Transform* parent() const { return parent_; }
  void SetParent(Transform* newParent, bool worldPositionStays = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const { return children_[static_cast<std::size_t>(index)]; }
  const std::vector<Transform*>& children() const { return children_; }
  Transform* Find(std::string_view childName) const;  // direct children; "a/b" walks down
  Transform* root();
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  bool IsChildOf(const Transform& other) const;  // true for itself too

  // Bumped on every change of this transform or of a parent; lets systems cache world values.
  unsigned version() const;

 private:
  friend struct SceneAccess;
  void Touch();
  // The world matrix and rotation, kept until this transform or a parent changes (a bone deep in
  // a chain is asked many times a frame).
  struct World {
    glm::mat4 matrix{1.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  };
  const World& world() const;

  GameObject* gameObject_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  glm::vec3 localPosition_{0.0f};
  glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale_{1.0f};
  unsigned ownVersion_ = 0;
  mutable World world_;
  mutable unsigned worldVersion_ = 0;
  mutable bool worldValid_ = false;
};

}  // namespace engine
