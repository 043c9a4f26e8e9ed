#include "layout/SafeAreaControlledObject.h"

#include "layout/SafeAreaHelper.h"
#include "platform/core/GameObject.h"
#include "platform/core/Wiring.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"

namespace quimbly {

float SafeAreaControlledObject::CanvasScale(const engine::GameObject& object) {
  const engine::ui::Canvas* canvas = object.GetComponentInParent<engine::ui::Canvas>();
  if (!canvas) return 1.0f;
  // From the scaler's own rule: the canvas may not have laid itself out for this screen yet.
  const auto* scaler = canvas->gameObject().GetComponent<engine::ui::CanvasScaler>();
  const float scale =
      scaler ? scaler->ComputeScaleFactor({static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())})
             : canvas->scaleFactor();
  return scale > 0.0f ? scale : 1.0f;
}

void SafeAreaControlledObject::Start() {
  if (!rectTransform) rectTransform = engine::ui::RectTransform::Of(gameObject());
  engine::ui::RectTransform* rect = rectTransform.Get();
  if (!engine::Wired(rect != nullptr, "SafeAreaControlledObject.rectTransform")) return;
  // The offsets are screen pixels; the element moves in its canvas's units.
  const float scale = CanvasScale(rect->gameObject());
  const glm::vec2 position = rect->anchoredPosition();
  rect->SetAnchoredPosition(safeAreaObjectPosition == SafeAreaObjectPosition::Bottom
                                ? position + SafeAreaHelper::safeAreaBottomOffset / scale
                                : position - SafeAreaHelper::safeAreaTopOffset / scale);
}

}  // namespace quimbly
