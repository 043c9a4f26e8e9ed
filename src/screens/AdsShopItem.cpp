/*
 * A tap passes through the checks in BuyThisProduct to the ads controller, and the reward is paid
 * only from the success callback. The waiting flag spans the request and is cleared by both
 * callbacks and on enable.
 */
#include "screens/AdsShopItem.h"

#include "audio/AudioClipsKeys.h"
#include "audio/AudioManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "screens/ShopScreen.h"
#include "services/AdsController.h"

namespace quimbly {

ShopScreen* AdsShopItem::Shop() {
  if (!shopScreen) shopScreen = gameObject().GetComponentInParent<ShopScreen>();
  return shopScreen.Get();
}

void AdsShopItem::BuyThisProduct() {
  if (waitingForVideo) return;
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayAudio(AudioClipsKeys::ButtonClick);
  ShopScreen* shop = Shop();
  if (!shop || !shop->InternetConnection()) {
    if (shop) shop->NoInternetPopup();
    return;
  }
  AdsController* ads = AdsController::Instance();
  if (!ads) return;
  // Set before the request, so a callback that came at once would still leave the flag cleared.
  waitingForVideo = true;
  ads->ShowRewardedVideo(
      PLACEMENT,
      [this] {
        waitingForVideo = false;
        // Listeners of this event hear of the reward before the gems are handed over.
        ShopScreen::onRewardedAdsGems.Invoke();
        GiveReward();
      },
      [this] { waitingForVideo = false; }, this);
}

void AdsShopItem::GiveReward() {
  if (onGotRuby) onGotRuby(reward.gemsCount, rewardLabel.Get());
}

}  // namespace quimbly
