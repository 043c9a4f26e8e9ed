#pragma once
// Removes objects created during a run when the run is reset.
#include "platform/core/Component.h"

namespace quimbly {

class DestroyWithRestart : public engine::Component {
 public:
  void Start() override;
  void Destruction();
};

}  // namespace quimbly
