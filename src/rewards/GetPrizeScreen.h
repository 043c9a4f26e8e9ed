#pragma once
// The one-time bag of leaves after a good first run: its leaves fly into the wallet bar, 5 leaves
// each, then the game leaves for the start screen and moves on to the eggs. The component stays on
// an active holder; `panel` is what shows and hides.
#include <functional>
#include <vector>

#include "layout/TweenLeafData.h"
#include "platform/ui/UIScreen.h"

namespace engine::ui {
class Image;
class RectTransform;
}  // namespace engine::ui

namespace quimbly {

class GetPrizeScreen : public engine::ui::UIScreen {
 public:
  static constexpr int ANIMATED_LEAF_PRICE = 5;
  static constexpr float DELAY_BETWEEN_LEAVES = 0.05f;
  static constexpr float LEAF_MOVEMENT_TIME = 0.3f;
  static constexpr float GLOW_SCALE = 1.5f;
  static constexpr float BURST_TIME = 0.3f;
  static constexpr float BURST_FADE_TIME = 0.15f;
  static constexpr float DISAPPEAR_AFTER = 0.9f;

  // Scene data.
  engine::Handle<engine::GameObject> panel;
  engine::Handle<engine::GameObject> getPrizeText, bag, leavesGroupOne, leavesGroupTwo, doingWellText, getButton;
  engine::Handle<engine::ui::Image> glow, lights;
  std::vector<TweenLeafData> tweenLeaves;
  engine::Handle<engine::ui::RectTransform> leavesTarget;  // the wallet bar's leaves icon
  engine::Handle<engine::GameObject> topPanel;             // the leaves fly above everything, in the bar
  std::function<void()> transferToEggsAfterOpening;        // the start screen moves on to the eggs

  void InitScreen() override;
  // Shown by the quests screen's next button.
  void OpenScreen();
  void OnGetClick();

  bool Shown() const;
  bool Clicked() const { return clicked; }

 private:
  void Disappear();
  void Finish();

  bool clicked = false;
};

}  // namespace quimbly
