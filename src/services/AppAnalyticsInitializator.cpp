/*
 * Asks the app-analytics SDK to check its dependencies on awakening; the lambda captures nothing,
 * so a late result does not depend on this component still existing.
 */
#include "services/AppAnalyticsInitializator.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/device/AnalyticsServices.h"

namespace quimbly {

void AppAnalyticsInitializator::Awake() {
  engine::AppAnalytics::CheckAndFixDependencies([](engine::DependencyStatus status) {
    if (status != engine::DependencyStatus::Available)
      engine::Log::Error(std::string("Could not resolve all app analytics dependencies: ") +
                         engine::DependencyStatusName(status));
  });
}

}  // namespace quimbly
