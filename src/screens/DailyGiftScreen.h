#pragma once
// The daily gift popup over the start screen: the five days of the cycle, today's gift
// highlighted and one collect button. Gems fly one by one into the wallet bar; the last day's
// egg breaks and gives a new accessory. Then the cards shrink away and the screen closes.
//
// Opened by the daily rewards controller's DailyGiftDue (wired by the builder). The gift is
// marked in "rewards.dat" with its prize pending before the prize reaches the player's file -
// when the gems start to fly, or when the egg's shell breaks - and the pending prize is cleared
// once the player file holds it, so leaving the game at any moment can neither pay the gift
// twice nor lose it.
#include <array>

#include "platform/ui/UIScreen.h"
#include "platform/core/Event.h"
#include "platform/core/Scene.h"
#include "platform/render/Sprite.h"

namespace engine::ui {
class CanvasGroup;
class RectTransform;
class TextLabel;
}  // namespace engine::ui

namespace quimbly {

class CameraDivingTransitionController;
class DailyGiftEgg;
class DailyGiftEntry;
class DailyGiftLastEntry;
class DailyRewardsController;
class TopPanelScreen;

class DailyGiftScreen : public engine::ui::UIScreen {
 public:
  static constexpr float GEM_DELAY = 0.05f;
  static constexpr float GEM_FLY_DURATION = 0.25f;
  static constexpr float GEM_FLY_SCALE = 2.0f;
  static constexpr const char* COLLECT_TEXT = "COLLECT";
  // The cards' panel with its ribbon, canvas units: fitted below the wallet bar in the safe area.
  static constexpr float FRAME_HEIGHT = 1460.0f;

  // Raised with the day collected, as the screen starts closing (analytics and the bot).
  static engine::Event<int> onRewardCollected;

  // Scene data.
  std::array<engine::Handle<DailyGiftEntry>, 5> dailyGiftEntries;  // day order; the last is the egg's
  engine::Handle<DailyGiftLastEntry> lastEntry;
  engine::Handle<engine::ui::CanvasGroup> screenCanvasGroup, collectButtonCanvasGroup;
  engine::Handle<engine::ui::RectTransform> collectButtonRectTransform;
  engine::Handle<engine::ui::RectTransform> panelFrame;  // in the safe area
  engine::SpritePtr purpleLabel, greenLabel, redLabel;
  engine::Handle<engine::GameObject> rubiesLayout, eggLayout;
  engine::Handle<engine::ui::TextLabel> eggText;
  engine::Template gemFly;
  engine::Handle<DailyRewardsController> dailyRewardsController;          // found when unset
  engine::Handle<TopPanelScreen> topPanelScreen;                          // found when unset
  engine::Handle<CameraDivingTransitionController> cameraDivingController;  // found when unset

  void Open();
  void OnCollectClick();
  void Update() override;  // keeps the panel fitted when the window changes

  // The egg text for a rarity: "1 common egg" and so on.
  static const char* EggText(int dailyGiftEggRarity);

  bool IsOpen() const { return open; }
  bool Collecting() const { return collecting; }
  int CollectableDailyGiftEntryIndex() const { return collectableDailyGiftEntryIndex; }

 private:
  void FitPanel();
  void SetStatusVisuals();
  void UpdateLastDayRewardVisuals();
  void HideCollectButton();
  void GemsAnimation(int count);
  void GemArrived(bool last);
  void GemsFinished();
  void EntryAnimationFinished();
  void TryToClose();
  void CommitGift();
  void CloseAnimation();
  void Closed();
  DailyRewardsController* Controller();
  TopPanelScreen* TopPanel();
  CameraDivingTransitionController* Diving();

  engine::Handle<DailyGiftEgg> grantingEgg;
  engine::ListenerToken eggGrantedToken;
  int collectableDailyGiftEntryIndex = 0;
  int collectingDay = 0;
  bool gemsCollected = false;
  bool entryAnimationFinished = false;
  bool diveIntoWardrobeAfterClosing = false;
  bool open = false;
  bool collecting = false;
  bool committed = false;
  bool closing = false;
  float fittedHeight = -1.0f;
};

}  // namespace quimbly
