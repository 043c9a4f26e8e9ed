#pragma once
// A wind decoration of a windy module: its idle animation starts at a random point, so that
// decorations of one module do not move in step.
#include "platform/core/Component.h"

namespace quimbly {

class Wind : public engine::Component {
 public:
  static constexpr const char* WIND_IDLE_STATE = "WindIdleAnimation";

  void OnEnable() override;
};

}  // namespace quimbly
