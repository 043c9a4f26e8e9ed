#pragma once
// The shop's gems-for-a-video offer: its button asks for a rewarded video ("Rubies") and, once
// the video was watched, hands the gems and the offer's label to onGotRuby (the shop's gem flight).
// Without internet the shop's no-internet popup shows instead. A failed or closed video gives
// nothing; the offer is usable again.
#include <functional>

#include "platform/core/Component.h"
#include "screens/RewardItem.h"

namespace engine::ui {
class TextLabel;
}

namespace quimbly {

class ShopScreen;

class AdsShopItem : public engine::Component {
 public:
  static constexpr const char* PLACEMENT = "Rubies";

  // Scene data.
  RewardItem reward;
  engine::Handle<engine::ui::TextLabel> rewardLabel;  // the flying gems start from its first character
  engine::Handle<ShopScreen> shopScreen;              // found among the parents when not set
  std::function<void(int gemsCount, engine::ui::TextLabel* label)> onGotRuby;

  void OnEnable() override { waitingForVideo = false; }

  void BuyThisProduct();
  void GiveReward();
  bool WaitingForVideo() const { return waitingForVideo; }

 private:
  ShopScreen* Shop();

  bool waitingForVideo = false;  // a second tap while the video runs asks for nothing
};

}  // namespace quimbly
