#pragma once
// Hidden at every reset; shown again only when the reset leads back to the start screen.
#include "platform/core/Component.h"

namespace quimbly {

class DisableWithRestart : public engine::Component {
 public:
  void Start() override;
  void Disabling();
  void Enabling();
};

}  // namespace quimbly
