/*
 * Counts rewarded videos and reports a full count through a callback. TakeDefaults loads the saved
 * count once. WatchAd blocks further requests until either video callback clears the flag, and the
 * reward path goes on to AddAdToCounter, which saves and shows the result.
 */
#include "cosmetics/screens/VideoEggBox.h"

#include <string>

#include "audio/AudioClipsKeys.h"
#include "audio/AudioManager.h"
#include "platform/core/Preferences.h"
#include "platform/ui/TextLabel.h"
#include "services/AdsController.h"

namespace quimbly {

void VideoEggBox::TakeDefaults() {
  EggBox::TakeDefaults();  // taken once by itself, and only once its egg is there
  if (countLoaded) return;
  countLoaded = true;
  if (engine::Preferences::HasKey(PREFERENCE_KEY)) watchedAdsCount = engine::Preferences::GetInt(PREFERENCE_KEY);
  UpdateCounter();
}

void VideoEggBox::WatchAd() {
  if (waitingForVideo) return;  // one request at a time
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayAudio(AudioClipsKeys::ButtonClick);
  AdsController* ads = AdsController::Instance();
  if (!ads) return;
  waitingForVideo = true;
  ads->ShowRewardedVideo(
      PLACEMENT,
      [this] {
        waitingForVideo = false;
        AddAdToCounter();
      },
      [this] { waitingForVideo = false; }, this);
}

void VideoEggBox::AddAdToCounter() {
  ++watchedAdsCount;
  // With 3 videos needed, a count going from 2 to 3 passes this test, fires the callback and is
  // saved as 0.
  if (watchedAdsCount > ADS_TO_WATCH - 1) {
    if (onFullCounter) onFullCounter();
    watchedAdsCount = 0;
  }
  engine::Preferences::SetInt(PREFERENCE_KEY, watchedAdsCount);
  UpdateCounter();
}

void VideoEggBox::UpdateCounter() {
  engine::ui::TextLabel* label = adsCounter.Get();
  if (!label) return;
  // The template must keep both placeholders: a failed find would make replace throw.
  std::string text = ADS_COUNTER_TEMPLATE;
  text.replace(text.find("{0}"), 3, std::to_string(watchedAdsCount));
  text.replace(text.find("{1}"), 3, std::to_string(ADS_TO_WATCH));
  label->SetText(text);
}

}  // namespace quimbly
