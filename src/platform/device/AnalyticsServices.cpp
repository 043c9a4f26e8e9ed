/*
 * Turns the calls of several analytics services into uniform records for the one sink that Devices
 * provides. Events pass through Send, which shows them to the observer and then hands them to the
 * sink. Start-up calls go straight to the sink's StartUp, so the observer does not hear them. The
 * state kept here is the observer and the social SDK's started flag, both shared by the whole
 * process.
 */
#include "platform/device/AnalyticsServices.h"

#include "platform/device/Devices.h"

namespace engine {

namespace {
AnalyticsObserver& Observer() {
  // Created on first use, so it exists even if another file's static initialiser reports an event.
  // It starts empty, which Send takes as nobody listening.
  static AnalyticsObserver observer;
  return observer;
}

void Send(const char* sink, const char* kind, const std::string& name, std::vector<AnalyticsParameter> parameters) {
  const AnalyticsEvent event{sink, kind, name, std::move(parameters)};
  // The observer runs within the call, so a slow one delays both the sink and the caller.
  if (Observer()) Observer()(event);
  Devices::AnalyticsSink().Send(event);
}
}  // namespace

// An empty function switches observing off.
void SetAnalyticsObserver(AnalyticsObserver observer) { Observer() = std::move(observer); }

const char* DependencyStatusName(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available: return "Available";
    case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
    case DependencyStatus::UnavailablePermission: return "UnavailablePermission";
    case DependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
    case DependencyStatus::UnavailableUpdateRequired: return "UnavailableUpdateRequired";
    case DependencyStatus::UnavailableOther: return "UnavailableOther";
  }
  // The switch has no default, so compilers can warn when a new status is not handled. This line
  // serves values outside the enumeration.
  return "Unknown";
}

void AttributionAnalytics::Init(const std::string& developerKey, const std::string& appId,
                                const std::string& callbackObjectName) {
  // The key fills the separate developerKey field and must not move into the settings list beside
  // it.
  Devices::AnalyticsSink().StartUp(
      {SINK, "init", {{"appId", appId}, {"callbackObject", callbackObjectName}}, developerKey});
}

void AppAnalytics::CheckAndFixDependencies(std::function<void(DependencyStatus)> done) {
  Devices::AnalyticsSink().StartUp({SINK, "checkAndFixDependencies", {}, {}});
  // The sink decides when done runs. The base class calls it at once, so it may run before this
  // function returns, and it must not be empty.
  Devices::AnalyticsSink().CheckDependencies(std::move(done));
}

namespace {
bool socialInitialized = false;
}  // namespace

void SocialSdk::Init(const std::function<void()>& onInitComplete) {
  Devices::AnalyticsSink().StartUp({SINK, "init", {}, {}});
  // Set before the callback, so that code run from it already sees IsInitialized() return true.
  socialInitialized = true;
  if (onInitComplete) onInitComplete();
}

bool SocialSdk::IsInitialized() { return socialInitialized; }

void SocialSdk::ActivateApp() { Devices::AnalyticsSink().StartUp({SINK, "activateApp", {}, {}}); }

void SocialSdk::Reset() { socialInitialized = false; }

void GameAnalytics::Initialize() { Devices::AnalyticsSink().StartUp({SINK, "initialize", {}, {}}); }

void EngineAnalytics::CustomEvent(const std::string& name, std::vector<AnalyticsParameter> parameters) {
  Send(SINK, "customEvent", name, std::move(parameters));
}

void AttributionAnalytics::RichEvent(const std::string& name,
                                     const std::vector<std::pair<std::string, std::string>>& values) {
  std::vector<AnalyticsParameter> parameters;
  // Order and repeated keys are kept, and each value travels as text, even one that looks like a
  // number.
  for (const auto& [key, value] : values) parameters.push_back({key, value});
  Send(SINK, "richEvent", name, std::move(parameters));
}

void AppAnalytics::LogEvent(const std::string& name) { Send(SINK, "logEvent", name, {}); }

void AppAnalytics::LogEvent(const std::string& name, const std::string& key, AnalyticsValue value) {
  Send(SINK, "logEvent", name, {{key, std::move(value)}});
}

void GameAnalytics::DesignEvent(const std::string& eventId) { Send(SINK, "designEvent", eventId, {}); }

void GameAnalytics::ProgressionEvent(ProgressionStatus status, const std::string& level) {
  // The level is both the event's name and a parameter: completing "12" sends name "12" with
  // status "Complete" and level "12".
  Send(SINK, "progressionEvent", level,
       {{"status", std::string(status == ProgressionStatus::Complete ? "Complete" : "Fail")}, {"level", level}});
}

void GameAnalytics::ResourceEvent(FlowType flow, const std::string& currency, int amount, const std::string& itemType,
                                  const std::string& itemId) {
  // The item type doubles as the event's name. The amount goes out with the sign it was given; the
  // direction is told by flow alone.
  Send(SINK, "resourceEvent", itemType,
       {{"flow", std::string(flow == FlowType::Source ? "Source" : "Sink")},
        {"currency", currency},
        {"amount", static_cast<std::int64_t>(amount)},
        {"itemType", itemType},
        {"itemId", itemId}});
}

void GameAnalytics::AdEvent(AdAction action, const std::string& placement) {
  // The placement is the event's name as well as a parameter.
  Send(SINK, "adEvent", placement,
       {{"action", std::string(action == AdAction::Clicked ? "Clicked" : "RewardReceived")},
        {"adType", std::string("RewardedVideo")},
        {"sdkName", std::string(SDK_NAME)},
        {"placement", placement}});
}

}  // namespace engine
