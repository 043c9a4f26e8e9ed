/*
 * Slides the wallet bar between a shown and a hidden height by tweening its anchored Y, and writes
 * the player's totals into its two labels. Start subscribes the label updates to the player's
 * change events and starts the first slide; after that each OnEnable starts one. The free
 * functions serve other panels: they measure the bar and the safe area, then place and scale a
 * frame in the room that is left.
 */
#include "screens/TopPanelScreen.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Wiring.h"
#include "platform/render/Screen.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiTweens.h"
#include "progress/PlayerStuff.h"

namespace quimbly {

namespace {
// The insets are screen pixels; the bar and the panels move in canvas units.
float InCanvasUnits(const engine::ui::RectTransform& rect, float pixels) {
  engine::ui::Canvas* canvas = rect.gameObject().GetComponentInParent<engine::ui::Canvas>();
  // Without a canvas, or with a scale factor of zero, pixels count as units, so the division below
  // is never by zero. At a factor of 1.5 an inset of 90 pixels becomes 60 units.
  const float scale = canvas && canvas->scaleFactor() > 0.0f ? canvas->scaleFactor() : 1.0f;
  return std::max(0.0f, pixels) / scale;
}
}  // namespace

float SafeAreaTopOffset(const engine::ui::RectTransform& rect) {
  const engine::RectF safe = engine::Screen::safeArea();
  // An empty rectangle means no insets; taken literally, its zero height would turn the whole
  // screen into a cut-out.
  if (safe.w <= 0.0f || safe.h <= 0.0f) return 0.0f;
  // The safe area's upper edge is y + h: on a 2400 pixel screen with y 60 and h 2250 the top inset
  // is 2400 - 2310 = 90 pixels.
  return InCanvasUnits(rect, static_cast<float>(engine::Screen::height()) - (safe.y + safe.h));
}

float SafeAreaBottomOffset(const engine::ui::RectTransform& rect) {
  const engine::RectF safe = engine::Screen::safeArea();
  if (safe.w <= 0.0f || safe.h <= 0.0f) return 0.0f;
  return InCanvasUnits(rect, safe.y);  // the safe area's origin is bottom-left
}

void TopPanelScreen::Start() {
  if (PlayerStuff* player = PlayerStuff::Instance()) {
    player->LeavesChangedAddListener(this, &TopPanelScreen::UpdateLeaves);
    player->GemsChangedAddListener(this, &TopPanelScreen::UpdateGems);
  }
  AppearAnimation();
  // Until this is set OnEnable does nothing, so the first slide is started here and only once.
  initialized = true;
}

void TopPanelScreen::OnEnable() {
  if (initialized) AppearAnimation();
}

float TopPanelScreen::BarHeight() const {
  engine::ui::RectTransform* bar = topPanelRectTransform.Get();
  return bar ? bar->rect().height : 0.0f;
}

float TopPanelScreen::ShownY() const {
  engine::ui::RectTransform* bar = topPanelRectTransform.Get();
  // Y is the bar's centre measured from the parent's top edge. A bar 170 high under a 60 unit
  // inset rests at -85 - 60 = -145.
  return bar ? -BarHeight() * 0.5f - SafeAreaTopOffset(*bar) : 0.0f;
}

// Half a height above the edge, so the bar's lower side just touches it from outside.
float TopPanelScreen::HiddenY() const { return BarHeight() * 0.5f; }

void TopPanelScreen::AppearAnimation() {
  engine::ui::RectTransform* bar = topPanelRectTransform.Get();
  if (!engine::Wired(bar != nullptr, "TopPanelScreen.topPanelRectTransform")) return;
  // A slide still under way the other way would write the same Y, so it ends before the new one
  // starts.
  engine::KillTweens(bar);
  engine::ui::TweenAnchorPosY(*bar, ShownY(), SLIDE_DURATION);
}

void TopPanelScreen::FadeAnimation() {
  engine::ui::RectTransform* bar = topPanelRectTransform.Get();
  if (!engine::Wired(bar != nullptr, "TopPanelScreen.topPanelRectTransform")) return;
  engine::KillTweens(bar);
  engine::ui::TweenAnchorPosY(*bar, HiddenY(), SLIDE_DURATION);
}

void TopPanelScreen::UpdateLeaves() {
  PlayerStuff* player = PlayerStuff::Instance();
  if (engine::ui::TextLabel* label = leavesCount.Get()) label->SetText(std::to_string(player ? player->Leaves() : 0));
}

void TopPanelScreen::UpdateGems() {
  PlayerStuff* player = PlayerStuff::Instance();
  if (engine::ui::TextLabel* label = gemsCount.Get()) label->SetText(std::to_string(player ? player->Gems() : 0));
}

void FitBelowWalletBar(engine::ui::RectTransform& frame, const TopPanelScreen* top, float frameHeight,
                       float& fittedHeight) {
  engine::Transform* parent = frame.transform().parent();
  engine::ui::RectTransform* area = parent ? engine::ui::RectTransform::Of(parent->gameObject()) : nullptr;
  if (!area) return;
  const float height = area->rect().height;
  // The caller's cached height is the only thing compared, so a change in the bar or in
  // frameHeight alone brings no new fit.
  if (height == fittedHeight) return;
  fittedHeight = height;
  engine::ui::RectTransform* bar = top ? top->topPanelRectTransform.Get() : nullptr;
  const float barHeight = bar ? bar->rect().height : 0.0f;
  // With an area of 1500, a bar of 170 and a frame of 1900 the scale is 1330 / 1900 = 0.7. The
  // upper limit keeps a small frame from growing, the lower one keeps the scale positive when the
  // bar fills the area.
  const float scale = std::clamp((height - barHeight) / frameHeight, 0.1f, 1.0f);
  frame.SetAnchoredPosition({0.0f, -barHeight * 0.5f});
  frame.transform().SetLocalScale(glm::vec3(scale, scale, 1.0f));
}

void KeepBelowWalletBar(engine::ui::RectTransform& frame, const TopPanelScreen* top, float referenceY,
                        float contentTop, float contentBottom, float gap) {
  engine::Transform* parent = frame.transform().parent();
  engine::ui::RectTransform* area = parent ? engine::ui::RectTransform::Of(parent->gameObject()) : nullptr;
  if (!area) return;
  const float half = area->rect().height * 0.5f;
  engine::ui::RectTransform* bar = top ? top->topPanelRectTransform.Get() : nullptr;
  const float barHeight = bar ? bar->rect().height : 0.0f;
  // Measured from the parent's centre, upwards: in a parent 2000 high with a 60 inset, a 170 bar
  // and a gap of 20 it is 1000 - 60 - 170 - 20 = 750.
  const float highestTop = half - SafeAreaTopOffset(frame) - barHeight - gap;
  float y = referenceY;
  float scale = 1.0f;
  if (referenceY + contentTop > highestTop) {
    const float lowestBottom = -half + SafeAreaBottomOffset(frame);
    // Continuing with content 800 above and 1000 below the centre and a bottom inset of 40: the
    // room is 750 + 960 = 1710, the scale 1710 / 1800 = 0.95 and y 750 - 760 = -10, which puts the
    // content's bottom at -960.
    scale = std::clamp((highestTop - lowestBottom) / (contentTop + contentBottom), 0.1f, 1.0f);
    y = highestTop - contentTop * scale;
  }
  // Called every frame the panel shows: only a change is written, so the panel's transforms keep
  // their cached world matrices while the layout stays as it is.
  const glm::vec2 position{frame.anchoredPosition().x, y};
  if (frame.anchoredPosition() != position) frame.SetAnchoredPosition(position);
  const glm::vec3 scale3(scale, scale, 1.0f);
  if (frame.transform().localScale() != scale3) frame.transform().SetLocalScale(scale3);
}

}  // namespace quimbly
