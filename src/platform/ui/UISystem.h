#pragma once
// Lays out and draws the scene's canvases (as an overlay of the render system, after the world)
// and gives touches to the controls.
//
// Drawing order is hierarchy order: a parent before its children, children in sibling order, so
// later siblings are on top; root canvases by sorting order. A touch goes to the topmost raycast
// target under it (active, enabled, inside every RectMask2D above it, under no canvas group that
// lets touches through), then to the first pointer handler on that object or its parents.
#include <memory>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/core/Object.h"
#include "platform/core/Scene.h"

namespace engine {
class Painter;
class Transform;
}  // namespace engine

namespace engine::ui {

class Canvas;
class DrawContext;
class Graphic;

class UISystem : public SceneSystem {
 public:
  static constexpr int OVERLAY_ORDER = 1000;

  UISystem();
  ~UISystem() override;

  static UISystem* Of(Scene& scene);

  // Input step: lays out, then hands this frame's touches to the controls.
  void OnInput(Scene& scene) override;
  void OnDraw(Scene& scene) override;

  // Sizes every canvas for the current screen and brings every rectangle up to date.
  void Layout(Scene& scene);
  // Draws every canvas with `painter` (what the overlay does each frame).
  void Draw(Scene& scene, Painter& painter);
  // The topmost raycast target under a screen point (pixels, origin bottom-left), or nullptr.
  Graphic* Raycast(Scene& scene, glm::vec2 screenPoint);
  // True when the touch with this finger id began on a raycast target (asked from its first
  // frame to the frame it ends in).
  bool IsTouchOverUi(int fingerId) const;

 private:
  struct Pointer {
    int fingerId;
    Handle<Component> handler;
    glm::vec2 pressPosition;
    bool overUi;
    bool ended;
  };
  struct DrawState {
    float alpha;
    float visualScale;
    glm::vec2 visualOffset;
  };

  void CollectCanvases(Scene& scene);
  void LayoutNode(Transform& t, bool interactable);
  void DrawNode(Transform& t, DrawState state);
  Graphic* RaycastNode(Transform& t, glm::vec2 point, bool blocks);
  static Component* FindHandler(Graphic* hit);
  void EnsureOverlay(Scene& scene);
  Pointer* FindPointer(int fingerId);

  std::vector<Canvas*> canvases_;
  std::vector<Pointer> pointers_;
  std::unique_ptr<DrawContext> context_;
  std::unique_ptr<Object> overlayOwner_;  // removes the overlay when this system goes
  bool overlayAdded_ = false;
};

}  // namespace engine::ui
