#pragma once
// A rewarded-video advertising SDK as a mediation SDK offers it: give it its key, initialise it,
// then for one rewarded ad unit load, ask whether a video is ready, and show it. Everything it
// has to say comes back through the events below, raised only from Poll on the main thread
// (DeviceSystem calls it once per frame), never from inside one of the calls, so a caller can
// finish its own bookkeeping after asking for something.
#include <string>

#include "platform/core/Event.h"

namespace engine {

class Scene;

enum class AdErrorCode : int {
  NoFill = 204,         // no video to give this time; try again later
  NotInitialized = -1,  // load before the SDK finished initialising
  UnknownAdUnit = -2,
  NotReady = -3,        // show without a loaded video
  AlreadyShowing = -4,
};

struct AdReward {
  std::string label;
  int amount = 0;
};

class RewardedVideoSdk {
 public:
  virtual ~RewardedVideoSdk() = default;

  virtual void SetSdkKey(const std::string& key) = 0;
  virtual void InitializeSdk() = 0;
  virtual bool IsInitialized() const = 0;
  virtual void LoadRewardedAd(const std::string& adUnitId) = 0;
  virtual bool IsRewardedAdReady(const std::string& adUnitId) const = 0;
  // `placement` is only passed on to reporting.
  virtual void ShowRewardedAd(const std::string& adUnitId, const std::string& placement = {}) = 0;

  // Main thread, once per frame, with the frame's real (unscaled) time. `scene` is where a
  // video is drawn and touched; nullptr runs the clocks only.
  virtual void Poll(Scene* scene, float unscaledDeltaTime) = 0;

  // Notifications. The string is the ad unit id; the int an AdErrorCode.
  Event<> onSdkInitialized;
  Event<const std::string&> onRewardedAdLoaded;
  Event<const std::string&, int> onRewardedAdLoadFailed;
  Event<const std::string&, int> onRewardedAdDisplayFailed;
  Event<const std::string&> onRewardedAdDisplayed;
  Event<const std::string&> onRewardedAdClicked;
  Event<const std::string&> onRewardedAdClosed;
  Event<const std::string&, const AdReward&> onRewardedAdReceivedReward;
};

}  // namespace engine
