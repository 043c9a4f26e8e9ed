#pragma once
// The one door to the rewarded videos. It starts the advertising SDK, keeps one video loaded
// (a failed load is retried after 2, 4, 8 ... 64 s, then every 64 s), tells listeners whether a
// video is ready, shows one on request and calls the requester back:
//   AdsController::Instance()->ShowRewardedVideo("Revive", onSuccess, onFail, this);
// onSuccess runs when the reward is granted; onFail when no video is ready, when the video is
// closed (also after a reward: use it only to unblock buttons) and when it fails to show. The
// game is muted while a video plays.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/EventAccessors.h"

namespace engine {
struct AdReward;
class RewardedVideoSdk;
}  // namespace engine

namespace quimbly {

class AdsController : public engine::Component {
 public:
  // The requesters; a request passes the value's name (PlacementName) as its placement text.
  enum class Placement : std::int32_t {
    TailIncrease = 0,
    Rubies = 1,
    DoubleRuby = 2,
    DoubleChest = 3,
    Revive = 4,
    VideoEgg = 5,
    StartGameWormhole = 6,
  };
  static const char* PlacementName(Placement placement);  // "" for a value outside the table

  static constexpr int MAX_RETRY_EXPONENT = 6;
  // Seconds before the next load after `attempt` failures in a row: 2^min(6, attempt).
  static float RetryDelaySeconds(int attempt);

  using Callback = std::function<void()>;

  static AdsController* Instance();

  // Settings (config/ads.json), set before the first frame.
  std::string sdkKey;
  std::string rewardedAdUnitId;
  const std::string& RewardID() const { return rewardedAdUnitId; }

  // Either callback may be empty. With `owner`, the callbacks are skipped once it is destroyed.
  void ShowRewardedVideo(const std::string& placement, Callback onSuccess, Callback onFail,
                         const engine::Object* owner = nullptr);
  void ShowRewardedVideo(Placement placement, Callback onSuccess, Callback onFail,
                         const engine::Object* owner = nullptr) {
    ShowRewardedVideo(PlacementName(placement), std::move(onSuccess), std::move(onFail), owner);
  }
  bool IsRewardedVideoAvaliable() const;
  // The next request is granted at once, without a video (the I-Don't-Watch-TV skill).
  void DontWatchTV() { dontWatchTV = true; }
  bool DontWatchTVPending() const { return dontWatchTV; }
  int RewardRetryAttempt() const { return rewardRetryAttempt; }
  // A request granted by that skill (the caption queue announces it).
  QUIMBLY_EVENT_ACCESSORS(DontWatchTVUsed, dontWatchTVUsed)

  // Application-wide events. Available: after every load and every closed or failed video, with
  // the SDK's readiness. Show: just before a real video is shown. Click: the same moment, with
  // the requester's placement text.
  template <class... A>
  static engine::ListenerToken OnRewardedVideoAvailableAddListener(A&&... a) {
    return onRewardedVideoAvailable.AddListener(std::forward<A>(a)...);
  }
  template <class... A>
  static void OnRewardedVideoAvailableRemoveListener(A&&... a) {
    onRewardedVideoAvailable.RemoveListener(std::forward<A>(a)...);
  }
  template <class... A>
  static engine::ListenerToken OnRewardedVideoShowAddListener(A&&... a) {
    return onRewardedVideoShow.AddListener(std::forward<A>(a)...);
  }
  template <class... A>
  static void OnRewardedVideoShowRemoveListener(A&&... a) {
    onRewardedVideoShow.RemoveListener(std::forward<A>(a)...);
  }
  template <class... A>
  static engine::ListenerToken OnRewardedVideoClickAddListener(A&&... a) {
    return onRewardedVideoClick.AddListener(std::forward<A>(a)...);
  }
  template <class... A>
  static void OnRewardedVideoClickRemoveListener(A&&... a) {
    onRewardedVideoClick.RemoveListener(std::forward<A>(a)...);
  }

  void Start() override;

 private:
  struct Slot {
    Callback call;
    std::shared_ptr<engine::LifeToken> owner;
  };

  engine::RewardedVideoSdk& Sdk() const;
  void OnSDKInit();
  void LoadRewardedAd();
  void OnRewardedAdLoaded(const std::string& adUnitId);
  void OnRewardedAdLoadFailed(const std::string& adUnitId, int errorCode);
  void OnRewardedAdDisplayFailed(const std::string& adUnitId, int errorCode);
  void OnRewardedAdClosed(const std::string& adUnitId);
  void OnRewardedAdReceivedReward(const std::string& adUnitId, const engine::AdReward& reward);
  void ReturnSound();
  static void Call(Slot& slot);  // empties the slot, then calls it

  static inline engine::Event<bool> onRewardedVideoAvailable;
  static inline engine::Event<> onRewardedVideoShow;
  static inline engine::Event<const std::string&> onRewardedVideoClick;

  engine::Event<> dontWatchTVUsed;
  Slot onRewardedVideoSuccess;
  Slot onRewardedVideoFailed;
  int rewardRetryAttempt = 0;
  bool dontWatchTV = false;
  bool returnSound = false;
  bool subscribed = false;
};

}  // namespace quimbly
