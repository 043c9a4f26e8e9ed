/*
 * Compares the safe area and canvas scale with the last applied values on each update, and refits
 * the rectangle when one differs.
 */
#include "screens/SafeAreaPanel.h"

#include "platform/core/GameObject.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace quimbly {

void SafeAreaPanel::Update() {
  const engine::ui::Canvas* canvas = gameObject().GetComponentInParent<engine::ui::Canvas>();
  const engine::RectF safe = engine::Screen::safeArea();
  const float scale = canvas ? canvas->scaleFactor() : 1.0f;
  // The initial values, -1 for the area and 0 for the scale, match no real screen, so the first
  // update already fits.
  if (safe.x != applied.x || safe.y != applied.y || safe.w != applied.w || safe.h != applied.h || scale != appliedScale)
    Apply();
}

void SafeAreaPanel::Apply() {
  auto* rect = engine::ui::RectTransform::Of(gameObject());
  if (!rect) return;
  const engine::ui::Canvas* canvas = gameObject().GetComponentInParent<engine::ui::Canvas>();
  const float scale = canvas && canvas->scaleFactor() > 0.0f ? canvas->scaleFactor() : 1.0f;
  const engine::RectF safe = engine::Screen::safeArea();
  const float width = static_cast<float>(engine::Screen::width());
  const float height = static_cast<float>(engine::Screen::height());
  rect->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
  if (safe.w <= 0.0f || safe.h <= 0.0f) {
    rect->SetOffsetMin({0.0f, 0.0f});
    rect->SetOffsetMax({0.0f, 0.0f});
  } else {
    // Screen pixels become canvas units: for height 2400, safe.y 60, safe.h 2240 and scale 2, the
    // y offsets are 30 and -(2400 - 60 - 2240) / 2 = -50.
    rect->SetOffsetMin({safe.x / scale, safe.y / scale});
    rect->SetOffsetMax({-(width - safe.x - safe.w) / scale, -(height - safe.y - safe.h) / scale});
  }
  applied = safe;
  appliedScale = scale;
}

}  // namespace quimbly
