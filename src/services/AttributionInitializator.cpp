/*
 * Hands the key, the package identifier and this object's name to the attribution SDK, so renaming
 * the object changes the callback target.
 */
#include "services/AttributionInitializator.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/device/AnalyticsServices.h"

namespace quimbly {

void AttributionInitializator::Start() {
  if (devKey.empty()) {
    engine::Log::Info("Install attribution is off: no attributionDevKey in the services settings");
    return;
  }
  engine::AttributionAnalytics::Init(devKey, appId, gameObject().name);
}

}  // namespace quimbly
