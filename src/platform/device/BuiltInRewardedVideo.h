#pragma once
// The desktop's rewarded-video SDK: a built-in player instead of a network. It initialises and
// loads after the delays of its settings, a load succeeding with the settings' fill rate (its own
// random generator, so ads never disturb the game's random numbers). Showing a loaded video puts
// up the full-screen card (AdCard) with a countdown; the close button appears when the countdown
// ends, and pressing it reports the reward, then the close. A video cannot be left early: until
// the countdown ends there is no close button and touches on the card only count as clicks.
// As on the phone, the key comes through SetSdkKey (the settings' sdkKey is the caller's to pass).
#include <functional>
#include <memory>
#include <random>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/device/DeviceSettings.h"
#include "platform/device/RewardedVideoSdk.h"

namespace engine {

class AdCard;

class BuiltInRewardedVideo final : public RewardedVideoSdk {
 public:
  explicit BuiltInRewardedVideo(RewardedVideoSettings settings);
  ~BuiltInRewardedVideo() override;

  void SetSdkKey(const std::string& key) override;
  void InitializeSdk() override;
  bool IsInitialized() const override { return initialized_; }
  void LoadRewardedAd(const std::string& adUnitId) override;
  bool IsRewardedAdReady(const std::string& adUnitId) const override;
  void ShowRewardedAd(const std::string& adUnitId, const std::string& placement = {}) override;
  void Poll(Scene* scene, float unscaledDeltaTime) override;

  // The card, for tests and the bot.
  bool IsShowing() const { return card_ != nullptr; }
  float RemainingSeconds() const;   // 0 when no video is shown
  bool IsCloseButtonShown() const;
  glm::vec2 CloseButtonScreenPosition() const;  // screen pixels, origin bottom-left
  // Presses the close button as a touch would: false (and nothing happens) when no video is
  // shown or its countdown is still running. The notifications follow at the next Poll.
  bool SimulateClose();

  const RewardedVideoSettings& settings() const { return settings_; }

 private:
  enum class Unit { Idle, Loading, Ready, Showing };
  bool KnownUnit(const std::string& adUnitId) const { return adUnitId == settings_.rewardedAdUnitId; }
  void Queue(std::function<void()> notification) { queue_.push_back(std::move(notification)); }
  void StartLoad();
  void FinishVideo();

  RewardedVideoSettings settings_;
  std::string sdkKey_;
  std::mt19937 random_;
  bool initializing_ = false;
  bool initialized_ = false;
  float initTimer_ = 0.0f;
  Unit unit_ = Unit::Idle;
  float loadTimer_ = 0.0f;
  std::unique_ptr<AdCard> card_;
  bool closeRequested_ = false;
  bool loadAfterVideo_ = false;
  std::vector<std::function<void()>> queue_;  // raised at the next Poll, in order
};

}  // namespace engine
