#pragma once
// The wallet bar: the player's leaves and gems, shown outside runs. It slides down from the top
// edge (below the safe area's cut-out) whenever it shows, and up out of view when a screen
// starts a run. Its icons are where the collected leaves and gems fly to.
#include "platform/core/Component.h"

namespace engine::ui {
class RectTransform;
class TextLabel;
}  // namespace engine::ui

namespace quimbly {

class TopPanelScreen : public engine::Component {
 public:
  static constexpr float SLIDE_DURATION = 0.15f;

  // Scene data.
  engine::Handle<engine::ui::RectTransform> topPanelRectTransform;
  engine::Handle<engine::ui::TextLabel> leavesCount, gemsCount;
  engine::Handle<engine::ui::RectTransform> leavesIcon, gemsIcon;
  engine::Handle<engine::ui::RectTransform> leafFly, gemFly;

  void Start() override;
  void OnEnable() override;

  void AppearAnimation();
  void FadeAnimation();
  void UpdateLeaves();
  void UpdateGems();

  bool Initialized() const { return initialized; }
  // Where the bar rests when shown / hidden, in its parent's units.
  float ShownY() const;
  float HiddenY() const;

 private:
  float BarHeight() const;

  bool initialized = false;
};

// Scales and places `frame` (a child of a safe-area panel) so that `frameHeight` canvas units fit
// in what the wallet bar leaves of the safe area, centred there, smaller only where they must be.
// `fittedHeight` keeps the safe area's height last fitted: nothing is done while it is the same.
void FitBelowWalletBar(engine::ui::RectTransform& frame, const TopPanelScreen* top, float frameHeight,
                       float& fittedHeight);

// The safe area's top inset (cut-outs, status bar) in canvas units of `rect`'s canvas.
float SafeAreaTopOffset(const engine::ui::RectTransform& rect);

}  // namespace quimbly
