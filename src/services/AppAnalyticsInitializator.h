#pragma once
// Starts the app-analytics SDK when created: it checks and fixes what it needs on the device; a
// check that ends in anything but Available is logged as an error naming the status.
#include "platform/core/Component.h"

namespace quimbly {

class AppAnalyticsInitializator : public engine::Component {
 public:
  void Awake() override;
};

}  // namespace quimbly
