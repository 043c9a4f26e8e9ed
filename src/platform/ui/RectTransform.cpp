/*
 * Places an element by its anchors while letting outside moves of its transform win. Sync is the
 * centre: it compares the local position with the one last recorded, then either adopts a foreign
 * move into the anchored position or writes the position the anchors call for. Setters that alter
 * the geometry go through Change, which syncs before and after and then updates the descendants. A
 * size that is not driven is worked out on demand by walking up the parents.
 */
#include "platform/ui/RectTransform.h"

#include <glm/mat4x4.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace engine::ui {

namespace {
float Cross(glm::vec2 a, glm::vec2 b) { return a.x * b.y - a.y * b.x; }
}  // namespace

RectTransform* RectTransform::Of(const GameObject& object) { return object.GetComponent<RectTransform>(); }

template <class F>
void RectTransform::Change(F apply) {
  Sync();  // adopt outside moves under the old geometry first
  apply();
  Sync();
  SyncChildren();
}

void RectTransform::SetAnchorMin(glm::vec2 v) {
  Change([&] { anchorMin_ = v; });
}
void RectTransform::SetAnchorMax(glm::vec2 v) {
  Change([&] { anchorMax_ = v; });
}
void RectTransform::SetAnchors(glm::vec2 min, glm::vec2 max) {
  Change([&] {
    anchorMin_ = min;
    anchorMax_ = max;
  });
}
void RectTransform::SetPivot(glm::vec2 v) {
  Change([&] { pivot_ = v; });
}
void RectTransform::SetSizeDelta(glm::vec2 v) {
  Change([&] { sizeDelta_ = v; });
}
void RectTransform::SetDrivenSize(glm::vec2 size) {
  // An unchanged size returns early and spares the walk over all descendants.
  if (driven_ && drivenSize_ == size) return;
  Change([&] {
    driven_ = true;
    drivenSize_ = size;
  });
}

glm::vec2 RectTransform::anchoredPosition() {
  Sync();
  return anchored_;
}

// The first Sync adopts any outside move, which would otherwise overwrite the new value; the
// second writes it out. Children need no update, since their anchors depend on this rectangle's
// size and pivot, not its position.
void RectTransform::SetAnchoredPosition(glm::vec2 v) {
  Sync();
  anchored_ = v;
  Sync();
}

glm::vec3 RectTransform::anchoredPosition3D() {
  Sync();
  return {anchored_, transform().localPosition().z};
}

void RectTransform::SetAnchoredPosition3D(glm::vec3 v) {
  SetAnchoredPosition({v.x, v.y});
  // Read after the call above, so that x and y are the values just written; older ones would look
  // like an outside move.
  glm::vec3 p = transform().localPosition();
  p.z = v.z;
  transform().SetLocalPosition(p);
}

glm::vec2 RectTransform::offsetMin() {
  Sync();
  return anchored_ - sizeDelta_ * pivot_;
}

glm::vec2 RectTransform::offsetMax() {
  Sync();
  return anchored_ + sizeDelta_ * (glm::vec2(1.0f) - pivot_);
}

// Moves the lower-left corner and leaves offsetMax alone. With pivot 0.5, size delta 100 and
// position 0, going from -50 to -30 gives size delta 80 and position 10, and the upper end stays
// at 50.
void RectTransform::SetOffsetMin(glm::vec2 v) {
  const glm::vec2 offset = v - offsetMin();
  Change([&] {
    sizeDelta_ -= offset;
    anchored_ += offset * (glm::vec2(1.0f) - pivot_);
  });
}

void RectTransform::SetOffsetMax(glm::vec2 v) {
  const glm::vec2 offset = v - offsetMax();
  Change([&] {
    sizeDelta_ += offset;
    anchored_ += offset * pivot_;
  });
}

// Without a parent, or with one that has no RectTransform, this is a zero rectangle, so the
// anchors add nothing and the size delta is the full size.
Rect RectTransform::ParentRect() const {
  const Transform* parent = transform().parent();
  if (!parent) return {};
  const RectTransform* p = Of(parent->gameObject());
  return p ? p->rect() : Rect{};
}

Rect RectTransform::rect() const {
  glm::vec2 size = drivenSize_;
  // Example: anchors 0 and 1 in a parent 200 wide with a size delta of -20 give 180.
  if (!driven_) size = (anchorMax_ - anchorMin_) * ParentRect().size() + sizeDelta_;
  return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

glm::vec2 RectTransform::AnchorReference() const {
  if (driven_) return glm::vec2(0.0f);
  const Rect parent = ParentRect();
  const glm::vec2 lo = parent.min() + anchorMin_ * parent.size();
  const glm::vec2 hi = parent.min() + anchorMax_ * parent.size();
  return lo + (hi - lo) * pivot_;
}

void RectTransform::Sync() {
  Transform& t = transform();
  glm::vec3 local = t.localPosition();
  const glm::vec2 reference = AnchorReference();
  const glm::vec2 current{local.x, local.y};
  // The comparison is exact, so any change of x or y since the last Sync counts as an outside
  // move, even if the parent was resized as well.
  if (!initialized_ || current != lastWritten_) {
    // First sight, or someone moved the transform itself: the local position stands.
    initialized_ = true;
    anchored_ = current - reference;
    lastWritten_ = current;
    return;
  }
  const glm::vec2 wanted = reference + anchored_;
  if (wanted != current) {
    local.x = wanted.x;
    local.y = wanted.y;
    t.SetLocalPosition(local);
  }
  lastWritten_ = wanted;
}

void RectTransform::SyncChildren() {
  for (Transform* child : transform().children()) {
    if (RectTransform* r = Of(child->gameObject())) {
      r->Sync();
      r->SyncChildren();
    }
  }
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  const int i = static_cast<int>(axis);
  const float parentSize = ParentRect().size()[i];
  // Solves the size formula for the delta: 150 wanted in a parent of 400 with anchors 0.25 and
  // 0.75 gives -50.
  Change([&] { sizeDelta_[i] = size - parentSize * (anchorMax_[i] - anchorMin_[i]); });
}

void RectTransform::SetSize(glm::vec2 size) {
  const glm::vec2 parentSize = ParentRect().size();
  Change([&] { sizeDelta_ = size - parentSize * (anchorMax_ - anchorMin_); });
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
  const int axis = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
  const bool fromEnd = edge == Edge::Top || edge == Edge::Right;
  const float anchor = fromEnd ? 1.0f : 0.0f;
  Change([&] {
    anchorMin_[axis] = anchor;
    anchorMax_[axis] = anchor;
    sizeDelta_[axis] = size;
    // Example: right edge, inset 10, size 50, pivot 0.5 gives -35, which puts the element's right
    // side 10 inside the parent's.
    anchored_[axis] = fromEnd ? -inset - size * (1.0f - pivot_[axis]) : inset + size * pivot_[axis];
  });
}

std::array<glm::vec3, 4> RectTransform::GetLocalCorners() const {
  const Rect r = rect();
  return {glm::vec3(r.x, r.y, 0.0f), glm::vec3(r.x, r.y + r.height, 0.0f),
          glm::vec3(r.x + r.width, r.y + r.height, 0.0f), glm::vec3(r.x + r.width, r.y, 0.0f)};
}

std::array<glm::vec3, 4> RectTransform::GetWorldCorners() const {
  std::array<glm::vec3, 4> corners = GetLocalCorners();
  const glm::mat4 m = transform().localToWorldMatrix();
  for (glm::vec3& c : corners) c = glm::vec3(m * glm::vec4(c, 1.0f));
  return corners;
}

bool RectTransform::ContainsScreenPoint(glm::vec2 p) const {
  // Point in a convex quad: on the same side of all four edges. Works for rotated elements and
  // never inverts a flat (scale 0) matrix.
  const std::array<glm::vec3, 4> c = GetWorldCorners();
  bool anyPositive = false, anyNegative = false;
  for (int i = 0; i < 4; ++i) {
    const glm::vec2 a{c[i].x, c[i].y};
    const glm::vec2 b{c[(i + 1) % 4].x, c[(i + 1) % 4].y};
    const float side = Cross(b - a, p - a);
    anyPositive = anyPositive || side > 0.0f;
    anyNegative = anyNegative || side < 0.0f;
  }
  // Twice the signed area. At scale 0 all corners coincide and every side is 0, so without this
  // test any point would count as inside.
  const float area = Cross(glm::vec2(c[2] - c[0]), glm::vec2(c[3] - c[1]));
  return area != 0.0f && !(anyPositive && anyNegative);
}

bool RectTransform::ScreenPointToLocal(glm::vec2 screenPoint, glm::vec2& local) const {
  // Solve in the plane of the rectangle with its world x and y axes (z is ignored on screen).
  const glm::mat4 m = transform().localToWorldMatrix();
  const glm::vec2 ax{m[0][0], m[0][1]}, ay{m[1][0], m[1][1]}, o{m[3][0], m[3][1]};
  const float det = Cross(ax, ay);
  if (det == 0.0f) return false;
  const glm::vec2 d = screenPoint - o;
  // Cramer's rule for d = x * ax + y * ay. With axes (2, 0) and (0, 2) and d = (10, 6), det is 4
  // and the result is (5, 3).
  local = {Cross(d, ay) / det, Cross(ax, d) / det};
  return true;
}

}  // namespace engine::ui
