#include "layout/SafeAreaControlledObject.h"

#include "layout/SafeAreaHelper.h"
#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace quimbly {

void SafeAreaControlledObject::Start() {
  if (!rectTransform) rectTransform = engine::ui::RectTransform::Of(gameObject());
  engine::ui::RectTransform* rect = rectTransform.Get();
  if (!rect) return;
  const glm::vec2 position = rect->anchoredPosition();
  rect->SetAnchoredPosition(safeAreaObjectPosition == SafeAreaObjectPosition::Bottom
                                ? position + SafeAreaHelper::safeAreaBottomOffset
                                : position - SafeAreaHelper::safeAreaTopOffset);
}

}  // namespace quimbly
