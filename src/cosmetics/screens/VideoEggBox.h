#pragma once
// The egg box opened by rewarded videos instead of leaves or gems: every third video watched
// opens its egg. The count survives restarts (preference "EggAds").
#include <functional>

#include "cosmetics/screens/EggBox.h"

namespace engine::ui {
class TextLabel;
}

namespace quimbly {

class VideoEggBox : public EggBox {
 public:
  static constexpr const char* ADS_COUNTER_TEMPLATE = "<sprite=0> {0}/{1}";
  static constexpr const char* PREFERENCE_KEY = "EggAds";
  static constexpr const char* PLACEMENT = "VideoEgg";
  static constexpr int ADS_TO_WATCH = 3;

  engine::Handle<engine::ui::TextLabel> adsCounter;
  std::function<void()> onFullCounter;  // the screen opens the egg

  void TakeDefaults() override;

  // The buy button: a rewarded video; a failed or closed one counts nothing.
  void WatchAd();
  void AddAdToCounter();

  int WatchedAdsCount() const { return watchedAdsCount; }
  bool WaitingForVideo() const { return waitingForVideo; }

 private:
  void UpdateCounter();

  int watchedAdsCount = 0;
  bool waitingForVideo = false;
  bool countLoaded = false;
};

}  // namespace quimbly
