#pragma once
// Analytics calls, as the outside services receive them. `sink` names the service (the game feeds
// four: see AnalyticsServices.h) and `kind` the call (a custom event, a design event...), so one
// sink can record or send them all.
#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace engine {

using AnalyticsValue = std::variant<std::int64_t, double, std::string>;

struct AnalyticsParameter {
  std::string key;
  AnalyticsValue value;
};

struct AnalyticsEvent {
  std::string sink;
  std::string kind;
  std::string name;
  std::vector<AnalyticsParameter> parameters;  // in the order given
};

// What an SDK's own dependencies on the device came to (the app-analytics SDK checks and fixes
// them before it is used).
enum class DependencyStatus {
  Available,
  UnavailableDisabled,
  UnavailableInvalid,
  UnavailableMissing,
  UnavailablePermission,
  UnavailableUpdating,
  UnavailableUpdateRequired,
  UnavailableOther,
};
const char* DependencyStatusName(DependencyStatus status);

// One start-up call of an SDK: the service, the call ("initialize", "activateApp"...) and its
// public settings. A developer key travels apart, so that no sink writes it down with the rest.
struct AnalyticsStartUp {
  std::string sink;
  std::string call;
  std::vector<AnalyticsParameter> settings;
  std::string developerKey;
};

class AnalyticsSink {
 public:
  virtual ~AnalyticsSink() = default;
  // Fire and forget.
  virtual void Send(const AnalyticsEvent& event) = 0;
  virtual void StartUp(const AnalyticsStartUp& startUp) = 0;
  // The app-analytics SDK's check of its dependencies; `done` is called on the main loop.
  virtual void CheckDependencies(std::function<void(DependencyStatus)> done) { done(DependencyStatus::Available); }
};

}  // namespace engine
