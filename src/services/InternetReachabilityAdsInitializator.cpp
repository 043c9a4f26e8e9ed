#include "services/InternetReachabilityAdsInitializator.h"

#include <memory>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/device/Devices.h"
#include "platform/device/WebRequest.h"

namespace quimbly {

void InternetReachabilityAdsInitializator::StartChecking() {
  if (checking) return;
  if (checkUrl.empty()) {
    engine::Log::Error("Connectivity check: no page to ask (config/services.json); the game counts as offline");
    return;
  }
  checking = static_cast<bool>(StartCoroutine(Check()));  // nothing runs on an inactive object
}

engine::Routine InternetReachabilityAdsInitializator::Check() {
  while (true) {
    // Real time: the check has nothing to do with the game's clock.
    const float started = engine::Time::unscaledTime();
    std::shared_ptr<engine::WebOperation> request =
        engine::Devices::WebRequest().Get(checkUrl, timeoutSeconds, {}, this);
    // The local keeps the request alive; the predicate only looks at it.
    const engine::WebOperation* pending = request.get();
    co_await engine::Until{[pending] { return pending->isDone(); }};
    internetConnection = request->response().ok();
    const float elapsed = engine::Time::unscaledTime() - started;
    if (elapsed < CHECK_PERIOD_SECONDS) co_await engine::SecondsRealtime{CHECK_PERIOD_SECONDS - elapsed};
  }
}

}  // namespace quimbly
