#pragma once
// The fifth day of the daily gift: an egg with an accessory the player does not own yet (gems
// instead once every accessory is owned). Collecting it flies the egg to the middle of the
// screen and breaks it.
#include <array>

#include "screens/DailyGiftEgg.h"
#include "screens/DailyGiftEntry.h"

namespace engine::ui {
class RectTransform;
}

namespace quimbly {

enum class DailyGiftLastEntryStatus { Egg = 0, Rubies = 1 };

class DailyGiftLastEntry : public DailyGiftEntry {
 public:
  static constexpr float EGG_MOVEMENT_ANIMATION_DURATION = 0.5f;
  static constexpr float EGG_CENTRE_SCALE = 1.3f;

  // Scene data: the eggs by DailyGiftEggRarity, and the middle of the screen they fly to.
  std::array<engine::Handle<DailyGiftEgg>, 4> eggs;
  engine::Handle<engine::ui::RectTransform> screenCentre;

  void OnEnable() override;

  void HideEggs();
  void ShowEgg(DailyGiftEggRarity rarity);  // shows it and makes it the active egg
  DailyGiftEgg* ActiveEgg() const { return activeEgg.Get(); }
  DailyGiftLastEntryStatus LastEntryStatus() const {
    return activeEgg ? DailyGiftLastEntryStatus::Egg : DailyGiftLastEntryStatus::Rubies;
  }

  void TriggerCollectAnimation() override;

 private:
  engine::Handle<DailyGiftEgg> activeEgg;
};

}  // namespace quimbly
