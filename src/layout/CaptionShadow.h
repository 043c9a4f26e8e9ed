#pragma once
// A soft drop shadow for a big caption: this object's label copies the caption's text, size,
// pictures, place and opacity every frame, offset down and right, in its own dark colour. It must come
// before the caption among their siblings so it is drawn underneath.
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/core/Component.h"

namespace engine::ui {
class TextLabel;
}

namespace quimbly {

class CaptionShadow : public engine::Component {
 public:
  engine::Handle<engine::ui::TextLabel> source;
  glm::vec2 offset{8.0f, -10.0f};
  glm::vec4 shadowColor{0.16f, 0.09f, 0.05f, 0.55f};

  void LateUpdate() override;
};

}  // namespace quimbly
