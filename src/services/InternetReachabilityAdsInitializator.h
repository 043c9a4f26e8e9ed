#pragma once
// Tells whether the internet is reachable: for the life of the app it asks a public page (a
// setting) every 5 s, each request given `timeoutSeconds`; `InternetConnection` is whether the
// last one completed without error (false until the first one finishes).
#include <string>

#include "platform/core/Component.h"

namespace quimbly {

class InternetReachabilityAdsInitializator : public engine::Component {
 public:
  static constexpr float CHECK_PERIOD_SECONDS = 5.0f;

  // Settings (config/services.json).
  std::string checkUrl;
  float timeoutSeconds = 2.0f;

  // Starts the checking routine once (the game manager calls it at its creation).
  void StartChecking();
  bool IsChecking() const { return checking; }
  bool InternetConnection() const { return internetConnection; }

 private:
  engine::Routine Check();

  bool checking = false;
  bool internetConnection = false;
};

}  // namespace quimbly
