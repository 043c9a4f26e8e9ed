#pragma once
// A sphere the tips of spring bones must stay out of.
#include "platform/core/Component.h"

namespace quimbly {

class SpringCollider : public engine::Component {
 public:
  float radius = 0.5f;
};

}  // namespace quimbly
