#pragma once
// The four analytics services the game reports to, each with the calls its SDK offers. Every call
// goes to the analytics device (Devices::AnalyticsSink) as one AnalyticsEvent naming the service
// and the call; fire and forget.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/device/AnalyticsSink.h"

namespace engine {

// Hears every call before it goes to the device (the bot's report counts them); one at a time.
using AnalyticsObserver = std::function<void(const AnalyticsEvent&)>;
void SetAnalyticsObserver(AnalyticsObserver observer);

// The engine's own analytics: custom events with parameters (int or text).
struct EngineAnalytics {
  static constexpr const char* SINK = "engine";
  static void CustomEvent(const std::string& name, std::vector<AnalyticsParameter> parameters = {});
};

// The install-attribution SDK: rich events with a dictionary of texts (empty without parameters).
struct AttributionAnalytics {
  static constexpr const char* SINK = "attribution";
  static void RichEvent(const std::string& name, const std::vector<std::pair<std::string, std::string>>& values = {});
  // Start-up: the developer key and the application's package identifier, then the SDK starts
  // with the key and the name of the object that receives its callbacks.
  static void Init(const std::string& developerKey, const std::string& appId, const std::string& callbackObjectName);
};

// The app-analytics SDK: named events with at most one parameter.
struct AppAnalytics {
  static constexpr const char* SINK = "appAnalytics";
  static void LogEvent(const std::string& name);
  static void LogEvent(const std::string& name, const std::string& key, AnalyticsValue value);
  // Start-up: the SDK checks (and fixes where it can) what it needs on the device.
  static void CheckAndFixDependencies(std::function<void(DependencyStatus)> done);
};

// The social SDK: started once, then told each time the app becomes active.
struct SocialSdk {
  static constexpr const char* SINK = "social";
  // `onInitComplete` when the SDK is up (on the desktop at once).
  static void Init(const std::function<void()>& onInitComplete);
  static bool IsInitialized();
  static void ActivateApp();
  // Forgets the start-up (tests, with the devices' reset).
  static void Reset();
};

// The game-analytics SDK: design, progression, resource and ad events.
struct GameAnalytics {
  static constexpr const char* SINK = "gameAnalytics";
  static constexpr const char* SDK_NAME = "DefaultSDK";
  enum class ProgressionStatus { Complete, Fail };
  enum class FlowType { Source, Sink };
  enum class AdAction { Clicked, RewardReceived };

  // Start-up with the SDK's default settings.
  static void Initialize();
  static void DesignEvent(const std::string& eventId);
  static void ProgressionEvent(ProgressionStatus status, const std::string& level);
  static void ResourceEvent(FlowType flow, const std::string& currency, int amount, const std::string& itemType,
                            const std::string& itemId);
  // Always a rewarded video from the default SDK.
  static void AdEvent(AdAction action, const std::string& placement);
};

}  // namespace engine
