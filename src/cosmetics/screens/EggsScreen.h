#pragma once
// The eggs screen, two screens below the start screen: common, rare and legendary eggs bought
// with leaves or gems at the configured prices, and the video egg. A bought egg flies over the
// dimmed screen to be tapped open; the menu stack holds still from its arrival until its opening
// ends. Every purchase goes through the inventory: short of currency the shop opens and nothing
// is charged or drawn.
#include <functional>

#include "cosmetics/AccessoireRarity.h"
#include "cosmetics/EggBoxesConfig.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/ui/UIScreen.h"

namespace engine::ui {
class Image;
class TextLabel;
}  // namespace engine::ui

namespace quimbly {

class Egg;
class EggBox;
class VideoEggBox;

class EggsScreen : public engine::ui::UIScreen {
 public:
  static constexpr float EGG_FLIGHT_TIME = 0.4f;
  static constexpr float EGG_FLIGHT_SCALE = 1.3f;
  static constexpr float DARK_BACKGROUND_ALPHA = 0.7f;

  using EggPurchasedEvent = engine::Event<AccessoireRarity>;

  // Scene data.
  EggBoxesConfig eggBoxesConfig;
  engine::Handle<engine::ui::TextLabel> commonEggButtonText, rareEggButtonText, legendaryEggButtonText;
  engine::Handle<EggBox> commonEggBox, rareEggBox, legendaryEggBox;
  engine::Handle<VideoEggBox> videoEggBox;
  engine::Handle<engine::ui::Image> darkBackground;
  // What follows an accessory that has flown out of its egg (the dive into the wardrobe).
  std::function<void()> actionForAccessoireFromEgg;

  void InitScreen() override;

  void BuyCommonEgg() { TryToPurchaseEgg(AccessoireRarity::Common); }
  void BuyRareEgg() { TryToPurchaseEgg(AccessoireRarity::Rare); }
  void BuyLegendaryEgg() { TryToPurchaseEgg(AccessoireRarity::Legendary); }
  void BuyVideoEgg();
  void TryToPurchaseEgg(AccessoireRarity rarity);
  // Every egg back on its shelf, the prices and the pools anew, the screen undimmed.
  void ResetEggs();
  void HandleEggsAvailableSkins();
  void UpdateButtonTexts(AccessoireRarity rarity);
  // The price for this player now (the first common eggs are cheaper).
  EggBoxPrice GetEggBoxPrice(AccessoireRarity rarity) const;
  // Whether the wallet pays for a box that is not sold out (the quests panel's egg button).
  bool PlayerHasEnoughCurrencyForEgg() const;

  engine::ListenerToken EggPurchasedAddListener(std::function<void(AccessoireRarity)> listener,
                                                const engine::Object* owner = nullptr) {
    return eggPurchased.AddListener(std::move(listener), owner);
  }
  // The camera dive's scroll lock: taken when an egg is ready to open, given back once it opened.
  void BindActionsWithEggsEvents(std::function<void()> onPreparation, std::function<void()> onFinished);

  EggBox* BoxOf(AccessoireRarity rarity) const;
  // What the last egg bought with currency cost (none for the video egg).
  EggBoxPrice LastPaidPrice() const { return lastPaidPrice; }
  static const char* RarityName(AccessoireRarity rarity);
  bool EggInFlightOrOpen() const { return eggOut; }

 private:
  void EggAnimation(Egg& egg);
  void Initialize();

  EggPurchasedEvent eggPurchased;
  bool initialized = false;
  bool eggOut = false;  // an egg has left its shelf since the last reset
  EggBoxPrice lastPaidPrice{};
};

}  // namespace quimbly
