/*
 * Keeps a value inside its range and mirrors it in the anchors of the fill and handle rectangles.
 * Value and range changes go through Set, which clamps, compares, redraws and only then notifies.
 * Pointer events go through DragTo, which turns a screen point into a fraction and feeds it to the
 * same path. UpdateVisuals and DragTo each map direction to an axis and a reversal, and the two
 * mappings must stay the same.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace engine::ui {

float Slider::Clamped(float v) const {
  // std::clamp needs its low bound first, so the bounds are ordered here and a range may run
  // backwards: from 10 down to 0, a value of 12 becomes 10.
  v = std::clamp(v, std::min(minValue_, maxValue_), std::max(minValue_, maxValue_));
  if (wholeNumbers_) v = std::round(v);
  return v;
}

void Slider::Set(float v, bool notify) {
  v = Clamped(v);
  if (v == value_) return;
  value_ = v;
  UpdateVisuals();
  if (notify) onValueChanged.Invoke(value_);
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

float Slider::normalizedValue() const {
  // An empty range would divide by zero below.
  if (minValue_ == maxValue_) return 0.0f;
  return std::clamp((value_ - minValue_) / (maxValue_ - minValue_), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float v) { SetValue(minValue_ + (maxValue_ - minValue_) * std::clamp(v, 0.0f, 1.0f)); }

void Slider::SetMinValue(float v) {
  minValue_ = v;
  Set(value_, true);
  // Set returns early when the value survives the new bound, yet its fraction has changed: 5 in
  // 0..10 shows as 0.5, in -10..10 as 0.75.
  UpdateVisuals();
}

void Slider::SetMaxValue(float v) {
  maxValue_ = v;
  Set(value_, true);
  UpdateVisuals();
}

void Slider::SetWholeNumbers(bool whole) {
  wholeNumbers_ = whole;
  Set(value_, true);
  UpdateVisuals();
}

void Slider::SetDirection(Direction d) {
  direction_ = d;
  UpdateVisuals();
}

void Slider::SetFillRect(RectTransform* rect) {
  fill_ = Handle<RectTransform>(rect);
  UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* rect) {
  handle_ = Handle<RectTransform>(rect);
  UpdateVisuals();
}

void Slider::OnEnable() { UpdateVisuals(); }

void Slider::UpdateVisuals() {
  const int axis = (direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft) ? 0 : 1;
  const bool reverse = direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom;
  const float nv = normalizedValue();
  if (RectTransform* fill = fill_.Get()) {
    glm::vec2 lo{0.0f}, hi{1.0f};
    Image* image = fill->gameObject().GetComponent<Image>();
    // A filled image keeps its whole rectangle, anchors 0 to 1, and shows the value through its
    // fill amount alone.
    if (image && image->type == ImageType::Filled) {
      image->SetFillAmount(nv);
    } else if (reverse) {
      // Right to left at 0.3, the fill spans 0.7 to 1.
      lo[axis] = 1.0f - nv;
    } else {
      hi[axis] = nv;
    }
    fill->SetAnchors(lo, hi);
  }
  if (RectTransform* handle = handle_.Get()) {
    glm::vec2 lo{0.0f}, hi{1.0f};
    lo[axis] = hi[axis] = reverse ? 1.0f - nv : nv;
    handle->SetAnchors(lo, hi);
  }
}

void Slider::DragTo(glm::vec2 screenPoint) {
  // The area the handle (or the fill) moves in.
  RectTransform* moving = handle_.Get() ? handle_.Get() : fill_.Get();
  // The pointer is measured in the parent of the moving rectangle, the same frame the anchors are
  // set in. The slider's own rectangle serves when there is no such parent.
  const Transform* parent = moving ? moving->transform().parent() : nullptr;
  RectTransform* area = parent ? RectTransform::Of(parent->gameObject()) : RectTransform::Of(gameObject());
  if (!area) return;
  glm::vec2 local;
  if (!area->ScreenPointToLocal(screenPoint, local)) return;
  const Rect r = area->rect();
  const int axis = (direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft) ? 0 : 1;
  const bool reverse = direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom;
  if (r.size()[axis] <= 0.0f) return;
  float t = std::clamp((local[axis] - r.min()[axis]) / r.size()[axis], 0.0f, 1.0f);
  if (reverse) t = 1.0f - t;
  SetNormalizedValue(t);
}

void Slider::OnPointerDown(const PointerEvent& e) {
  Selectable::OnPointerDown(e);
  if (IsInteractable()) DragTo(e.position);
}

void Slider::OnDrag(const PointerEvent& e) {
  if (IsInteractable() && IsPressed()) DragTo(e.position);
}

}  // namespace engine::ui
