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

// For a panel laid out for a screen without cut-outs: `frame` (centred in a full-screen parent)
// stays at `referenceY`, full size, while its top (`contentTop` units above its centre) keeps
// `gap` below the wallet bar. Under a cut-out it moves down to keep that gap, and shrinks only as
// far as its bottom (`contentBottom` below its centre) must to stay in the safe area.
void KeepBelowWalletBar(engine::ui::RectTransform& frame, const TopPanelScreen* top, float referenceY,
                        float contentTop, float contentBottom, float gap);

// The safe area's top and bottom insets (cut-outs, status and gesture bars) in canvas units of
// `rect`'s canvas.
float SafeAreaTopOffset(const engine::ui::RectTransform& rect);
float SafeAreaBottomOffset(const engine::ui::RectTransform& rect);

}  // namespace quimbly
