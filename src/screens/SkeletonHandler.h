#pragma once
// The animated skeleton figure of the game-over panel: its animation calls PlaySkeletonSound;
// when the figure goes away the one-shot sounds stop with it.
#include "platform/core/Component.h"

namespace quimbly {

class SkeletonHandler : public engine::Component {
 public:
  void PlaySkeletonSound();
  void OnDisable() override;
  bool HandleMessage(std::string_view name, const engine::MessageArg& arg) override;
};

}  // namespace quimbly
