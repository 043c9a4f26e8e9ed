/*
 * Plays the part of a rewarded-ad SDK with timers instead of a network. Requests change state or
 * queue notifications but never call listeners themselves; Poll advances initialisation, loading
 * and the card, then raises what is queued. One state, unit_, serves the single ad unit of the
 * settings: it goes from Idle through Loading and Ready to Showing, and falls back to Idle when a
 * load is not filled or a video ends. A key must be set before InitializeSdk, and loads fail until
 * a later Poll has completed the initialisation.
 */
#include "platform/device/BuiltInRewardedVideo.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/device/AdCard.h"

namespace engine {

namespace {
std::mt19937 MakeGenerator(const std::optional<std::uint32_t>& seed) {
  if (seed) return std::mt19937(*seed);
  std::random_device device;
  return std::mt19937(device());
}
}  // namespace

// random_ reads settings_.seed, not the moved-from parameter, which works because settings_ is
// declared before random_ and so is initialised first.
BuiltInRewardedVideo::BuiltInRewardedVideo(RewardedVideoSettings settings)
    : settings_(std::move(settings)), random_(MakeGenerator(settings_.seed)) {}

// Defined here, where AdCard is a complete type, as the unique_ptr needs to delete it.
BuiltInRewardedVideo::~BuiltInRewardedVideo() = default;

void BuiltInRewardedVideo::SetSdkKey(const std::string& key) { sdkKey_ = key; }

void BuiltInRewardedVideo::InitializeSdk() {
  // A repeated call neither restarts the timer nor raises onSdkInitialized a second time.
  if (initialized_ || initializing_) return;
  if (sdkKey_.empty()) {
    // What a real SDK does without its key: complain and never start.
    Log::Error("Ads: no SDK key set; the SDK does not start");
    return;
  }
  initializing_ = true;
  initTimer_ = settings_.initDelaySeconds;
}

void BuiltInRewardedVideo::LoadRewardedAd(const std::string& adUnitId) {
  if (!initialized_) {
    Queue([this, adUnitId] { onRewardedAdLoadFailed.Invoke(adUnitId, static_cast<int>(AdErrorCode::NotInitialized)); });
    return;
  }
  if (!KnownUnit(adUnitId)) {
    Queue([this, adUnitId] { onRewardedAdLoadFailed.Invoke(adUnitId, static_cast<int>(AdErrorCode::UnknownAdUnit)); });
    return;
  }
  switch (unit_) {
    case Unit::Loading:
      return;  // the load under way answers for this one too
    case Unit::Ready:
      Queue([this, adUnitId] { onRewardedAdLoaded.Invoke(adUnitId); });
      return;
    case Unit::Showing:
      loadAfterVideo_ = true;  // the next video loads once this one has closed
      return;
    case Unit::Idle:
      StartLoad();
      return;
  }
}

void BuiltInRewardedVideo::StartLoad() {
  unit_ = Unit::Loading;
  loadTimer_ = settings_.loadDelaySeconds;
}

bool BuiltInRewardedVideo::IsRewardedAdReady(const std::string& adUnitId) const {
  return KnownUnit(adUnitId) && unit_ == Unit::Ready;
}

void BuiltInRewardedVideo::ShowRewardedAd(const std::string& adUnitId, const std::string& placement) {
  // Tested before readiness: during a video the unit is not Ready either, and the caller would be
  // told NotReady instead of AlreadyShowing.
  if (card_) {
    Queue([this, adUnitId] { onRewardedAdDisplayFailed.Invoke(adUnitId, static_cast<int>(AdErrorCode::AlreadyShowing)); });
    return;
  }
  if (!IsRewardedAdReady(adUnitId)) {
    Queue([this, adUnitId] { onRewardedAdDisplayFailed.Invoke(adUnitId, static_cast<int>(AdErrorCode::NotReady)); });
    return;
  }
  Log::Debug("Ads: showing a video" + (placement.empty() ? std::string() : " for \"" + placement + "\""));
  unit_ = Unit::Showing;
  card_ = std::make_unique<AdCard>(settings_.videoSeconds);
  closeRequested_ = false;
  Queue([this, adUnitId] { onRewardedAdDisplayed.Invoke(adUnitId); });
}

float BuiltInRewardedVideo::RemainingSeconds() const { return card_ ? card_->remainingSeconds() : 0.0f; }
bool BuiltInRewardedVideo::IsCloseButtonShown() const { return card_ && card_->closeButtonShown(); }
glm::vec2 BuiltInRewardedVideo::CloseButtonScreenPosition() const {
  return card_ ? card_->CloseButtonScreenPosition() : glm::vec2(0.0f);
}

bool BuiltInRewardedVideo::SimulateClose() {
  if (!IsCloseButtonShown() || closeRequested_) return false;
  closeRequested_ = true;
  return true;
}

void BuiltInRewardedVideo::FinishVideo() {
  const std::string unit = settings_.rewardedAdUnitId;
  const AdReward reward{settings_.rewardLabel, settings_.rewardAmount};
  card_.reset();
  closeRequested_ = false;
  unit_ = Unit::Idle;
  // Poll handles loading before the card, so this load's timer first counts down in the next Poll.
  if (loadAfterVideo_) {
    loadAfterVideo_ = false;
    StartLoad();
  }
  Queue([this, unit, reward] { onRewardedAdReceivedReward.Invoke(unit, reward); });
  Queue([this, unit] { onRewardedAdClosed.Invoke(unit); });
}

void BuiltInRewardedVideo::Poll(Scene* scene, float unscaledDeltaTime) {
  // A negative or NaN delta counts as 0, so the timers never run backwards.
  const float dt = unscaledDeltaTime > 0.0f ? unscaledDeltaTime : 0.0f;
  if (initializing_) {
    initTimer_ -= dt;
    if (initTimer_ <= 0.0f) {
      initializing_ = false;
      initialized_ = true;
      Log::Debug("Ads: SDK initialised");
      Queue([this] { onSdkInitialized.Invoke(); });
    }
  }
  if (unit_ == Unit::Loading) {
    loadTimer_ -= dt;
    if (loadTimer_ <= 0.0f) {
      const std::string unit = settings_.rewardedAdUnitId;
      // The draw starts at 0 and the comparison is strict: a fill rate of 0 never fills, and 0.75
      // fills about three loads in four.
      const bool filled = std::uniform_real_distribution<float>(0.0f, 1.0f)(random_) < settings_.fillRate;
      if (filled) {
        unit_ = Unit::Ready;
        Queue([this, unit] { onRewardedAdLoaded.Invoke(unit); });
      } else {
        unit_ = Unit::Idle;
        Queue([this, unit] { onRewardedAdLoadFailed.Invoke(unit, static_cast<int>(AdErrorCode::NoFill)); });
      }
    }
  }
  if (card_) {
    const AdCard::Frame frame = card_->Update(scene, dt);
    if (frame.clicked) {
      const std::string unit = settings_.rewardedAdUnitId;
      Queue([this, unit] { onRewardedAdClicked.Invoke(unit); });
    }
    // closeRequested_ is set only while the close button is shown, so both ways of closing come
    // after the countdown.
    if (frame.closePressed || closeRequested_) FinishVideo();
  }
  // Listeners may ask for more (a new load after a close): that waits for the next Poll.
  std::vector<std::function<void()>> raising;
  // Looping over queue_ itself would break if a listener queued something, since the vector could
  // reallocate under the loop.
  raising.swap(queue_);
  for (auto& notify : raising) notify();
}

}  // namespace engine
