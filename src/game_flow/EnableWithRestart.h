#pragma once
// Shown exactly while the game is not at the start screen's first launch; re-checked at every reset.
#include "platform/core/Component.h"

namespace quimbly {

class EnableWithRestart : public engine::Component {
 public:
  void Start() override;
  void Enabling();
  void Disabling();
};

}  // namespace quimbly
