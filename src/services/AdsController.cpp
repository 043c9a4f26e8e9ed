/*
 * Keeps a rewarded video loaded through the SDK, announces whether one is ready, and answers each
 * request to show one through a success slot and a fail slot. Start initialises the SDK or joins
 * one already running, and OnSDKInit subscribes to its events and starts the first load. A video's
 * outcome arrives later as one of those events, which restores the sound and calls a slot. A close
 * or a failure of either kind leads to the next load.
 */
#include "services/AdsController.h"

#include <algorithm>
#include <cmath>

#include "audio/SoundManager.h"
#include "game_flow/GameManager.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/device/Devices.h"
#include "platform/device/RewardedVideoSdk.h"

namespace quimbly {

namespace {
engine::Handle<AdsController> instanceCache;
constexpr const char* RETRY_INVOKE = "LoadRewardedAd";
}  // namespace

const char* AdsController::PlacementName(Placement placement) {
  switch (placement) {
    case Placement::TailIncrease: return "TailIncrease";
    case Placement::Rubies: return "Rubies";
    case Placement::DoubleRuby: return "DoubleRuby";
    case Placement::DoubleChest: return "DoubleChest";
    case Placement::Revive: return "Revive";
    case Placement::VideoEgg: return "VideoEgg";
    case Placement::StartGameWormhole: return "StartGameWormhole";
  }
  return "";
}

float AdsController::RetryDelaySeconds(int attempt) {
  // The delay is two to the power of the attempt: the third gives 8 seconds. The clamp stops the
  // growth at MAX_RETRY_EXPONENT and treats a negative attempt as 0, which gives 1 second.
  return std::ldexp(1.0f, std::clamp(attempt, 0, MAX_RETRY_EXPONENT));
}

AdsController* AdsController::Instance() { return engine::FindInstance(instanceCache); }

engine::RewardedVideoSdk& AdsController::Sdk() const { return engine::Devices::RewardedVideoSdk(); }

// ---- Start-up ----

// The SDK outlives the scene; its listeners are tied to this object's life, so they end with it.
void AdsController::Start() {
  engine::RewardedVideoSdk& sdk = Sdk();
  if (sdk.IsInitialized()) {
    OnSDKInit();  // started by an earlier scene: its notice will not come again
    return;
  }
  // Subscribed before InitializeSdk, so a notice that comes during that call is not missed.
  sdk.onSdkInitialized.AddListener(this, &AdsController::OnSDKInit);
  sdk.SetSdkKey(sdkKey);
  sdk.InitializeSdk();
}

void AdsController::OnSDKInit() {
  engine::RewardedVideoSdk& sdk = Sdk();
  sdk.onSdkInitialized.RemoveListener(this, &AdsController::OnSDKInit);
  // Keeps a repeated call from adding the ad listeners twice, which would handle each event twice.
  if (!subscribed) {
    subscribed = true;
    sdk.onRewardedAdLoaded.AddListener(this, &AdsController::OnRewardedAdLoaded);
    sdk.onRewardedAdLoadFailed.AddListener(this, &AdsController::OnRewardedAdLoadFailed);
    sdk.onRewardedAdDisplayFailed.AddListener(this, &AdsController::OnRewardedAdDisplayFailed);
    sdk.onRewardedAdClosed.AddListener(this, &AdsController::OnRewardedAdClosed);
    sdk.onRewardedAdReceivedReward.AddListener(this, &AdsController::OnRewardedAdReceivedReward);
  }
  LoadRewardedAd();
}

// ---- Loading ----

void AdsController::LoadRewardedAd() { Sdk().LoadRewardedAd(rewardedAdUnitId); }

void AdsController::OnRewardedAdLoaded(const std::string& adUnitId) {
  // The SDK's events carry the ad unit they concern; those for other units are ignored here and in
  // the handlers below.
  if (adUnitId != rewardedAdUnitId) return;
  rewardRetryAttempt = 0;
  onRewardedVideoAvailable.Invoke(IsRewardedVideoAvaliable());
}

void AdsController::OnRewardedAdLoadFailed(const std::string& adUnitId, int errorCode) {
  if (adUnitId != rewardedAdUnitId) return;
  // Raised before the delay is worked out, so the first failure waits 2 seconds, the next 4, then
  // 8, until a load succeeds and resets the count.
  ++rewardRetryAttempt;
  const float delay = RetryDelaySeconds(rewardRetryAttempt);
  engine::Log::Debug("Ads: load failed (" + std::to_string(errorCode) + "), next try in " +
                     std::to_string(static_cast<int>(delay)) + " s");
  // Retried for ever: the video buttons stay disabled meanwhile.
  Invoke(RETRY_INVOKE, delay, [this] { LoadRewardedAd(); });
}

bool AdsController::IsRewardedVideoAvaliable() const { return Sdk().IsRewardedAdReady(rewardedAdUnitId); }

// ---- Showing ----

void AdsController::ShowRewardedVideo(const std::string& placement, Callback onSuccess, Callback onFail,
                                      const engine::Object* owner) {
  // Without an owner the callbacks run unconditionally; with one, its token lets Call drop them
  // once the owner is gone.
  const std::shared_ptr<engine::LifeToken> life = owner ? owner->Life() : nullptr;
  if (dontWatchTV) {
    // The pass is good for one request and is spent before any callback runs, so a request placed
    // from a callback takes the normal path.
    dontWatchTV = false;
    dontWatchTVUsed.Invoke();
    // A local slot, so the members that may belong to a video still showing are left as they are.
    Slot granted{std::move(onSuccess), life};
    Call(granted);
    return;
  }
  if (!IsRewardedVideoAvaliable()) {
    Slot failed{std::move(onFail), life};
    Call(failed);
    return;
  }
  onRewardedVideoShow.Invoke();
  onRewardedVideoClick.Invoke(placement);
  Sdk().ShowRewardedAd(rewardedAdUnitId, placement);
  // A newer request replaces an older one that never heard back.
  onRewardedVideoSuccess = {std::move(onSuccess), life};
  onRewardedVideoFailed = {std::move(onFail), life};
  SoundManager* sound = SoundManager::Instance();
  // Noted only when the sound was on, so a player who had switched it off does not get it back
  // after the video.
  if (sound && sound->SoundEnabled()) {
    returnSound = true;
    sound->MuteSound(false);  // the player's stored switch stays on
  }
}

void AdsController::OnRewardedAdReceivedReward(const std::string& adUnitId, const engine::AdReward&) {
  if (adUnitId != rewardedAdUnitId) return;
  ReturnSound();
  // Empties the success slot only; the fail slot stays filled.
  Call(onRewardedVideoSuccess);
}

void AdsController::OnRewardedAdClosed(const std::string& adUnitId) {
  if (adUnitId != rewardedAdUnitId) return;
  ReturnSound();
  onRewardedVideoAvailable.Invoke(IsRewardedVideoAvaliable());
  // A reward does not empty this slot, so onFail also runs at a close that follows a reward.
  // Callers must expect both callbacks from one request.
  Call(onRewardedVideoFailed);
  // The video has been used up, so the next one is requested straight away.
  LoadRewardedAd();
}

void AdsController::OnRewardedAdDisplayFailed(const std::string& adUnitId, int errorCode) {
  if (adUnitId != rewardedAdUnitId) return;
  engine::Log::Warning("Ads: the video could not be shown (" + std::to_string(errorCode) + ")");
  ReturnSound();
  // The requester is released as by a close: otherwise its buttons would stay blocked for good.
  onRewardedVideoSuccess = {};
  onRewardedVideoAvailable.Invoke(IsRewardedVideoAvaliable());
  Call(onRewardedVideoFailed);
  LoadRewardedAd();
}

void AdsController::ReturnSound() {
  // Both the reward and the close come here for one video; the flag lets only the first of them
  // switch the sound back on.
  if (!returnSound) return;
  returnSound = false;
  if (SoundManager* sound = SoundManager::Instance()) {
    sound->EnableSound(false);
    // The level's own sounds come back only in Game, as after the sound switch.
    sound->HandleInGameSoundsAccordingToGameState();
  }
}

void AdsController::Call(Slot& slot) {
  Slot taken = std::move(slot);  // the callback may place a new request
  // A moved-from std::function may still hold something, so the slot is emptied explicitly. This
  // comes before the call, or it would wipe a request that the callback places.
  slot = {};
  if (!taken.call || (taken.owner && !taken.owner->alive)) return;
  taken.call();
}

}  // namespace quimbly
