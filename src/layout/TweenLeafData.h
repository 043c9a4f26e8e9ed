#pragma once
// One animated leaf of the prize screen: its picture and where its tween takes it.
#include <glm/vec3.hpp>

#include "platform/core/Object.h"

namespace engine::ui {
class RectTransform;
}

namespace quimbly {

struct TweenLeafData {
  engine::Handle<engine::ui::RectTransform> leafRectTransform;
  glm::vec3 targetRotation{0.0f};  // degrees
  glm::vec3 targetScale{1.0f};
};

}  // namespace quimbly
