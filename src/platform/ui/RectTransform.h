#pragma once
// The rectangle of an interface element, placed inside its parent's rectangle by anchors.
//
// The anchors are fractions of the parent's rectangle (min = max pins a point, min < max
// stretches); the pivot is the fraction of the own rectangle that sits on the anchor reference
// point (the anchors' point at the pivot's fraction) plus `anchoredPosition`. The size is the
// anchors' span plus `sizeDelta`. All in the parent's local units (canvas units under a Canvas).
//
// The transform's local position stays the truth, as the engine this mirrors does it: moving the
// transform (a tween of the world position, reparenting that keeps the world place) changes the
// anchored position, and a parent that changes size moves its children by their anchors.
#include <array>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/ui/Rect.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

enum class Axis { Horizontal = 0, Vertical = 1 };
enum class Edge { Left, Right, Top, Bottom };

class RectTransform : public Component {
 public:
  static RectTransform* Of(const GameObject& object);  // nullptr when it has none

  glm::vec2 anchorMin() const { return anchorMin_; }
  glm::vec2 anchorMax() const { return anchorMax_; }
  glm::vec2 pivot() const { return pivot_; }
  glm::vec2 sizeDelta() const { return sizeDelta_; }
  void SetAnchorMin(glm::vec2 v);
  void SetAnchorMax(glm::vec2 v);
  void SetAnchors(glm::vec2 min, glm::vec2 max);
  void SetPivot(glm::vec2 v);
  void SetSizeDelta(glm::vec2 v);

  glm::vec2 anchoredPosition();
  void SetAnchoredPosition(glm::vec2 v);
  glm::vec3 anchoredPosition3D();
  void SetAnchoredPosition3D(glm::vec3 v);

  // Edges relative to the anchors: offsetMin is the lower-left corner's offset from anchorMin,
  // offsetMax the upper-right corner's from anchorMax.
  glm::vec2 offsetMin();
  glm::vec2 offsetMax();
  void SetOffsetMin(glm::vec2 v);
  void SetOffsetMax(glm::vec2 v);

  // The own rectangle in local units, around the pivot.
  Rect rect() const;
  glm::vec2 size() const { return rect().size(); }
  void SetSizeWithCurrentAnchors(Axis axis, float size);
  void SetSize(glm::vec2 size);  // both axes, current anchors
  // Pins the element to one edge of its parent at `inset` from it, with the given size.
  void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

  // Corners in world space (screen pixels under an overlay canvas): bottom-left, top-left,
  // top-right, bottom-right.
  std::array<glm::vec3, 4> GetWorldCorners() const;
  std::array<glm::vec3, 4> GetLocalCorners() const;
  // True when the screen point lies on the rectangle (as transformed, rotation included).
  bool ContainsScreenPoint(glm::vec2 screenPoint) const;
  // The screen point in this rectangle's local units; false when the element is flat (scale 0).
  bool ScreenPointToLocal(glm::vec2 screenPoint, glm::vec2& local) const;

  // Brings the local position up to date with the parent's rectangle (done by every accessor and
  // by the UI system each frame, so reparenting is seen too).
  void Sync();
  // A canvas fixes its own size instead of taking it from anchors.
  void SetDrivenSize(glm::vec2 size);
  bool IsSizeDriven() const { return driven_; }

 private:
  Rect ParentRect() const;
  glm::vec2 AnchorReference() const;
  void SyncChildren();
  template <class F>
  void Change(F apply);

  glm::vec2 anchorMin_{0.5f};
  glm::vec2 anchorMax_{0.5f};
  glm::vec2 pivot_{0.5f};
  glm::vec2 sizeDelta_{100.0f};
  glm::vec2 anchored_{0.0f};
  glm::vec2 lastWritten_{0.0f};
  glm::vec2 drivenSize_{0.0f};
  bool driven_ = false;
  bool initialized_ = false;
};

}  // namespace engine::ui
