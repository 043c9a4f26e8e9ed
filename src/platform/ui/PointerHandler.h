#pragma once
// What an element does with touches. The UI system gives each touch to the topmost raycast
// target under it, then to the first enabled handler on that object or its parents: down when it
// begins, drag while it moves, up when it ends, and click when it ends over the same handler.
#include <glm/vec2.hpp>

namespace engine::ui {

struct PointerEvent {
  int pointerId = 0;          // the touch's finger id
  glm::vec2 position{0.0f};   // screen pixels, origin bottom-left
  glm::vec2 pressPosition{0.0f};
  glm::vec2 delta{0.0f};      // since the previous frame
};

class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  virtual void OnPointerDown(const PointerEvent& e) { (void)e; }
  virtual void OnPointerUp(const PointerEvent& e) { (void)e; }
  virtual void OnPointerClick(const PointerEvent& e) { (void)e; }
  virtual void OnDrag(const PointerEvent& e) { (void)e; }
};

}  // namespace engine::ui
