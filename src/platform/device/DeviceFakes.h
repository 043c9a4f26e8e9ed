#pragma once
// Test fakes of every device: they record what the game asked for and answer as told.
// InstallFakeDevices() puts a fresh fake in every slot of Devices and returns them.
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/device/AnalyticsSink.h"
#include "platform/device/LinkOpener.h"
#include "platform/device/LocalNotifications.h"
#include "platform/device/RewardedVideoSdk.h"
#include "platform/device/SceneLoader.h"
#include "platform/device/ShareSheet.h"
#include "platform/device/Vibrator.h"
#include "platform/device/WebRequest.h"

namespace engine {

class FakeVibrator final : public Vibrator {
 public:
  void Vibrate(long milliseconds) override { pulses.push_back(milliseconds); }
  void Cancel() override { ++cancels; }
  bool HasVibrator() const override { return hasVibrator; }

  std::vector<long> pulses;
  int cancels = 0;
  bool hasVibrator = true;
};

class FakeNotifications final : public LocalNotifications {
 public:
  void RegisterChannel(const NotificationChannel& channel) override;
  int Schedule(const LocalNotification& notification) override;
  void CancelAll() override;
  std::optional<ScheduledNotification> LaunchNotification() const override;

  std::vector<NotificationChannel> channels;  // every registration, in order
  std::vector<ScheduledNotification> pending;
  int cancelAllCalls = 0;
  std::optional<ScheduledNotification> launch;
  // Every call in order: "RegisterChannel <id>", "Schedule <title> at <fire time>", "CancelAll",
  // "LaunchNotification".
  mutable std::vector<std::string> calls;

 private:
  int nextId_ = 1;
};

class FakeShareSheet final : public ShareSheet {
 public:
  Result<void> Share(const ShareRequest& request) override {
    requests.push_back(request);
    return result;
  }
  std::vector<ShareRequest> requests;
  Result<void> result;
};

class FakeLinkOpener final : public LinkOpener {
 public:
  bool Open(const std::string& url) override {
    opened.push_back(url);
    return result;
  }
  std::vector<std::string> opened;
  bool result = true;
};

class FakeAnalytics final : public AnalyticsSink {
 public:
  void Send(const AnalyticsEvent& event) override { events.push_back(event); }
  void StartUp(const AnalyticsStartUp& startUp) override { startUps.push_back(startUp); }
  void CheckDependencies(std::function<void(DependencyStatus)> done) override { done(dependencyStatus); }
  std::vector<AnalyticsEvent> events;
  std::vector<AnalyticsStartUp> startUps;
  DependencyStatus dependencyStatus = DependencyStatus::Available;  // what the check comes to
};

// Answers every request at the next Poll with `answer` (or the one set for its URL), unless
// `hold` is set: then requests wait until AnswerNext.
class FakeWebRequest final : public WebRequest {
 public:
  struct Request {
    std::string url;
    float timeoutSeconds = 0.0f;
  };

  std::shared_ptr<WebOperation> Get(const std::string& url, float timeoutSeconds,
                                    WebOperation::Callback callback = {},
                                    const Object* owner = nullptr) override;
  void Poll() override;

  void SetAnswerFor(const std::string& url, WebResponse response);
  // Answers the oldest waiting request now (with `response`, or the configured answer).
  bool AnswerNext(std::optional<WebResponse> response = std::nullopt);
  std::size_t waiting() const { return waiting_.size(); }

  static WebResponse Ok(std::string body = {});
  static WebResponse Error(WebResponse::Outcome outcome, std::string error);

  std::vector<Request> requests;
  WebResponse answer = Ok();
  bool hold = false;

 private:
  WebResponse AnswerFor(const std::string& url) const;
  std::vector<std::pair<std::string, WebResponse>> byUrl_;
  std::deque<std::shared_ptr<WebOperation>> waiting_;
};

// Records the calls; the test raises the notifications itself (they are raised at once).
class FakeRewardedVideoSdk final : public RewardedVideoSdk {
 public:
  struct Show {
    std::string adUnitId;
    std::string placement;
  };

  void SetSdkKey(const std::string& key) override { sdkKey = key; }
  void InitializeSdk() override { ++initializeCalls; }
  bool IsInitialized() const override { return initialized; }
  void LoadRewardedAd(const std::string& adUnitId) override { loads.push_back(adUnitId); }
  bool IsRewardedAdReady(const std::string&) const override { return ready; }
  void ShowRewardedAd(const std::string& adUnitId, const std::string& placement = {}) override;
  void Poll(Scene*, float) override {}

  // Raise the SDK's notifications (ready follows loaded / shown).
  void RaiseInitialized();
  void RaiseLoaded(const std::string& adUnitId);
  void RaiseLoadFailed(const std::string& adUnitId, int errorCode = static_cast<int>(AdErrorCode::NoFill));
  void RaiseDisplayFailed(const std::string& adUnitId, int errorCode = static_cast<int>(AdErrorCode::NotReady));
  void RaiseDisplayed(const std::string& adUnitId) { onRewardedAdDisplayed.Invoke(adUnitId); }
  void RaiseClicked(const std::string& adUnitId) { onRewardedAdClicked.Invoke(adUnitId); }
  void RaiseReward(const std::string& adUnitId, const AdReward& reward = {"Reward", 1}) {
    onRewardedAdReceivedReward.Invoke(adUnitId, reward);
  }
  void RaiseClosed(const std::string& adUnitId) { onRewardedAdClosed.Invoke(adUnitId); }

  std::string sdkKey;
  int initializeCalls = 0;
  bool initialized = false;
  bool ready = false;
  std::vector<std::string> loads;
  std::vector<Show> shows;
};

// Records the names; the operations wait until the test finishes or fails them.
class FakeSceneLoader final : public SceneLoader {
 public:
  std::shared_ptr<SceneLoadOperation> LoadSceneAsync(std::string_view name) override;

  std::vector<std::string> requested;
  std::vector<std::shared_ptr<SceneLoadOperation>> operations;
};

struct FakeDevices {
  FakeVibrator* vibrator = nullptr;
  FakeNotifications* notifications = nullptr;
  FakeShareSheet* share = nullptr;
  FakeLinkOpener* links = nullptr;
  FakeWebRequest* web = nullptr;
  FakeAnalytics* analytics = nullptr;
  FakeRewardedVideoSdk* ads = nullptr;
  FakeSceneLoader* scenes = nullptr;
};

// Fresh fakes in every slot of Devices (owned there until the next Devices::Reset or Set...).
FakeDevices InstallFakeDevices();

}  // namespace engine
