/*
 * Stores position, rotation and scale relative to the parent and derives world values on demand.
 * Setters write the local fields and call Touch, which takes a new version number; world()
 * compares versions along the parent chain and rebuilds its cached matrix and rotation only when
 * one changed. World setters convert their input into the parent's space and go through the local
 * setters. SetParent relinks the hierarchy and then hands over to SceneAccess, which updates the
 * root list and activity.
 */
#include "platform/core/Transform.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneInternal.h"

namespace engine {

namespace {

// Shared by all transforms, so a later change anywhere has a higher number than the earlier ones.
unsigned versionCounter = 0;

glm::quat EulerToQuat(glm::vec3 degrees) {
  glm::vec3 r = glm::radians(degrees);
  glm::quat qx = glm::angleAxis(r.x, glm::vec3(1.0f, 0.0f, 0.0f));
  glm::quat qy = glm::angleAxis(r.y, glm::vec3(0.0f, 1.0f, 0.0f));
  glm::quat qz = glm::angleAxis(r.z, glm::vec3(0.0f, 0.0f, 1.0f));
  return qy * qx * qz;  // Z first, then X, then Y
}

double Wrap360(double a) {
  a = std::fmod(a, 360.0);
  if (a < 0.0) a += 360.0;
  // -90 becomes 270, and 359.99995 becomes 0, so rounding noise around zero does not read as
  // almost a full turn.
  if (a >= 360.0 - 1e-4) a = 0.0;
  return a;
}

// Inverse of EulerToQuat for R = Ry * Rx * Rz, in [0, 360) like the engine this mirrors.
glm::vec3 QuatToEuler(glm::quat q) {
  q = glm::normalize(q);
  double w = q.w, x = q.x, y = q.y, z = q.z;
  // Entries of the rotation matrix, named by row and column from 0. r12 is minus the sine of the X
  // angle; the others give Y and Z through atan2.
  double r12 = 2.0 * (y * z - w * x);
  double r02 = 2.0 * (x * z + w * y);
  double r22 = 1.0 - 2.0 * (x * x + y * y);
  double r10 = 2.0 * (x * y + w * z);
  double r11 = 1.0 - 2.0 * (x * x + z * z);
  double r20 = 2.0 * (x * z - w * y);
  double r00 = 1.0 - 2.0 * (y * y + z * z);
  // Rounding can push the sine just past 1, where asin would return NaN.
  double sx = std::clamp(-r12, -1.0, 1.0);
  double ax = std::asin(sx);
  double ay, az;
  if (std::abs(sx) < 0.9999999) {
    ay = std::atan2(r02, r22);
    az = std::atan2(r10, r11);
  } else {  // gimbal lock: put it all on Y
    // At X = 90 or -90 degrees, Y and Z turn about the same axis and the usual atan2 arguments
    // vanish, so only their combined angle can be recovered.
    ay = std::atan2(-r20, r00);
    az = 0.0;
  }
  constexpr double DEG = 180.0 / 3.14159265358979323846;
  return glm::vec3(static_cast<float>(Wrap360(ax * DEG)), static_cast<float>(Wrap360(ay * DEG)),
                   static_cast<float>(Wrap360(az * DEG)));
}

// A zero scale axis gives 0 instead of infinity or NaN, which would spread to the children.
float SafeDiv(float a, float b) { return b != 0.0f ? a / b : 0.0f; }

}  // namespace

void Transform::Touch() { ownVersion_ = ++versionCounter; }

unsigned Transform::version() const {
  // Every change takes a fresh number from one counter, so the newest number along the chain
  // changes whenever this transform or a parent changes.
  unsigned v = ownVersion_;
  for (const Transform* p = parent_; p; p = p->parent_) v = std::max(v, p->ownVersion_);
  return v;
}

void Transform::SetLocalPosition(glm::vec3 p) {
  localPosition_ = p;
  Touch();
}
void Transform::SetLocalRotation(glm::quat r) {
  localRotation_ = r;
  Touch();
}
void Transform::SetLocalScale(glm::vec3 s) {
  localScale_ = s;
  Touch();
}
glm::vec3 Transform::localEulerAngles() const { return QuatToEuler(localRotation_); }
void Transform::SetLocalEulerAngles(glm::vec3 degrees) { SetLocalRotation(EulerToQuat(degrees)); }

const Transform::World& Transform::world() const {
  const unsigned v = version();
  // If the cache was built at version 5 and the parent then moves and takes 8, the chain's maximum
  // is 8 and the values are rebuilt.
  if (!worldValid_ || worldVersion_ != v) {
    const glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                            glm::scale(glm::mat4(1.0f), localScale_);
    if (parent_) {
      const World& up = parent_->world();
      world_.matrix = up.matrix * local;
      // Rotation is combined separately because the matrix also contains scale.
      world_.rotation = up.rotation * localRotation_;
    } else {
      world_.matrix = local;
      world_.rotation = localRotation_;
    }
    worldVersion_ = v;
    worldValid_ = true;
  }
  return world_;
}

glm::vec3 Transform::position() const {
  return parent_ ? glm::vec3(world().matrix[3]) : localPosition_;
}
void Transform::SetPosition(glm::vec3 p) {
  SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}
glm::quat Transform::rotation() const { return parent_ ? world().rotation : localRotation_; }
void Transform::SetRotation(glm::quat r) {
  SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * r : r);
}
glm::vec3 Transform::eulerAngles() const { return QuatToEuler(rotation()); }
void Transform::SetEulerAngles(glm::vec3 degrees) { SetRotation(EulerToQuat(degrees)); }
// Multiplies scales axis by axis and ignores rotation, so it is only approximate when a rotated
// child sits under an unevenly scaled parent.
glm::vec3 Transform::lossyScale() const {
  return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

glm::mat4 Transform::localToWorldMatrix() const { return world().matrix; }
glm::mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

glm::vec3 Transform::TransformPoint(glm::vec3 p) const { return glm::vec3(world().matrix * glm::vec4(p, 1.0f)); }
glm::vec3 Transform::InverseTransformPoint(glm::vec3 p) const {
  // Undoes the outermost parent first, then at each level position, rotation and scale. With local
  // x position 1 and scale 2, a parent-space x of 5 becomes 2. A zero scale is survivable here,
  // unlike in a matrix inverse.
  glm::vec3 inParent = parent_ ? parent_->InverseTransformPoint(p) : p;
  glm::vec3 v = glm::inverse(localRotation_) * (inParent - localPosition_);
  return {SafeDiv(v.x, localScale_.x), SafeDiv(v.y, localScale_.y), SafeDiv(v.z, localScale_.z)};
}
glm::vec3 Transform::TransformDirection(glm::vec3 d) const { return rotation() * d; }
glm::vec3 Transform::InverseTransformDirection(glm::vec3 d) const {
  return glm::inverse(rotation()) * d;
}
// Applies rotation and scale at every level but no position, while TransformDirection applies
// rotation alone and so keeps the length.
glm::vec3 Transform::TransformVector(glm::vec3 v) const {
  glm::vec3 local = localRotation_ * (localScale_ * v);
  return parent_ ? parent_->TransformVector(local) : local;
}
glm::vec3 Transform::right() const { return rotation() * glm::vec3(1.0f, 0.0f, 0.0f); }
glm::vec3 Transform::up() const { return rotation() * glm::vec3(0.0f, 1.0f, 0.0f); }
glm::vec3 Transform::forward() const { return rotation() * glm::vec3(0.0f, 0.0f, 1.0f); }

void Transform::Translate(glm::vec3 delta, bool worldSpace) {
  SetPosition(position() + (worldSpace ? delta : TransformDirection(delta)));
}
void Transform::Rotate(glm::vec3 eulerDegrees, bool worldSpace) {
  glm::quat r = EulerToQuat(eulerDegrees);
  if (worldSpace) {
    // Multiplying on the left turns about the world axes; on the right, as below, about the
    // object's own axes.
    SetRotation(r * rotation());
  } else {
    SetLocalRotation(localRotation_ * r);
  }
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  if (!SceneAccess::CanReparent(*this, newParent)) {
    Log::Warning("SetParent refused for \"" + gameObject_->name + "\"");
    return;
  }
  // World values must be read before relinking, since afterwards they would come through the new
  // parent.
  glm::vec3 worldPosition = position();
  glm::quat worldRotation = rotation();
  glm::vec3 worldScale = lossyScale();
  Transform* old = parent_;
  if (old) std::erase(old->children_, this);
  parent_ = newParent;
  if (newParent) newParent->children_.push_back(this);
  if (worldPositionStays) {
    localPosition_ = newParent ? newParent->InverseTransformPoint(worldPosition) : worldPosition;
    localRotation_ = newParent ? glm::inverse(newParent->rotation()) * worldRotation : worldRotation;
    glm::vec3 ps = newParent ? newParent->lossyScale() : glm::vec3(1.0f);
    localScale_ = {SafeDiv(worldScale.x, ps.x), SafeDiv(worldScale.y, ps.y), SafeDiv(worldScale.z, ps.z)};
  }
  // Needed even when the local values stay the same: with own version 5 and parents at 4 and 3,
  // the maximum would remain 5 and the old world values would be reused.
  Touch();
  // Comes last because it can run game callbacks, which should see the finished transform.
  SceneAccess::ParentChanged(*gameObject_, old);
}

// Descends one level per path part and takes the first child with that name, without going back to
// try a namesake. An empty path returns null, not this transform.
Transform* Transform::Find(std::string_view childName) const {
  const Transform* cur = this;
  while (!childName.empty()) {
    std::size_t slash = childName.find('/');
    std::string_view part = childName.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : cur->children_)
      if (c->gameObject_->name == part) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    cur = next;
    childName = slash == std::string_view::npos ? std::string_view() : childName.substr(slash + 1);
  }
  return cur == this ? nullptr : const_cast<Transform*>(cur);
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

namespace {
template <class List, class Item>
int IndexIn(const List& list, Item item) {
  auto it = std::find(list.begin(), list.end(), item);
  return it == list.end() ? 0 : static_cast<int>(it - list.begin());
}
template <class List, class Item>
void MoveTo(List& list, Item item, int index) {
  auto it = std::find(list.begin(), list.end(), item);
  if (it == list.end()) return;
  list.erase(it);
  // The index counts positions after removal: moving A to 1 in A, B, C gives B, A, C. An index
  // past the end puts the item last.
  index = std::clamp(index, 0, static_cast<int>(list.size()));
  list.insert(list.begin() + index, item);
}
}  // namespace

int Transform::GetSiblingIndex() const {
  if (parent_) return IndexIn(parent_->children_, this);
  // Roots have no parent list, so their order is that of the scene's root list.
  return IndexIn(SceneAccess::ImplOf(gameObject_->scene()).roots, gameObject_);
}

void Transform::SetSiblingIndex(int index) {
  if (parent_) {
    MoveTo(parent_->children_, this, index);
  } else {
    MoveTo(SceneAccess::ImplOf(gameObject_->scene()).roots, gameObject_, index);
  }
  Touch();
}

void Transform::SetAsLastSibling() {
  // The count is one past the last place once the item is removed; MoveTo clamps it to the end.
  SetSiblingIndex(parent_ ? parent_->childCount() : static_cast<int>(SceneAccess::ImplOf(gameObject_->scene()).roots.size()));
}

// Counts the transform as a child of itself, which CanReparent relies on.
bool Transform::IsChildOf(const Transform& other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &other) return true;
  return false;
}

}  // namespace engine
