#pragma once
// Minimal stand-in until advertising is built: no connectivity request is made.
#include "platform/core/Component.h"

namespace quimbly {

class InternetReachabilityAdsInitializator : public engine::Component {
 public:
  void StartChecking() { checking = true; }
  bool IsChecking() const { return checking; }
  bool InternetConnection() const { return false; }

 private:
  bool checking = false;
};

}  // namespace quimbly
