/*
 * Looks up the element's rectangle on first use and again whenever the kept handle no longer
 * resolves.
 */
#include "platform/ui/Graphic.h"

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace engine::ui {

RectTransform* Graphic::rectTransform() const {
  if (RectTransform* r = rect_.Get()) return r;
  RectTransform* r = RectTransform::Of(gameObject());
  rect_ = Handle<RectTransform>(r);
  return r;
}

}  // namespace engine::ui
