#pragma once
// Base of everything the interface draws: a colour, whether touches stop on it, and the tint the
// controls put on it (pressed, disabled) on top of the colour.
#include <glm/vec4.hpp>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine::ui {

class DrawContext;
class RectTransform;

class Graphic : public Component {
 public:
  glm::vec4 color{1.0f};
  bool raycastTarget = true;

  float alpha() const { return color.a; }
  void SetAlpha(float a) { color.a = a; }

  // Multiplied with `color` when drawing; set by Button and Slider transitions.
  glm::vec4 transitionTint() const { return tint_; }
  void SetTransitionTint(glm::vec4 tint) { tint_ = tint; }

  RectTransform* rectTransform() const;
  // The colour the vertices get: colour times tint.
  glm::vec4 DrawColor() const { return color * tint_; }

  virtual void Draw(DrawContext& context) = 0;

 private:
  mutable Handle<RectTransform> rect_;
  glm::vec4 tint_{1.0f};
};

}  // namespace engine::ui
