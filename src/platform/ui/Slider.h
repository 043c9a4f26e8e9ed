#pragma once
// A value between `minValue` and `maxValue` shown by a fill rectangle (stretched from the start
// to the value, or the fill amount of a filled image) and a handle placed at the value. Dragging
// sets the value while interactable; the game mostly uses sliders as progress bars.
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/ui/Selectable.h"

namespace engine::ui {

class RectTransform;

class Slider : public Selectable {
 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  Event<float> onValueChanged;

  float value() const { return value_; }
  void SetValue(float v);              // clamped (and rounded for whole numbers); notifies on change
  void SetValueWithoutNotify(float v);
  float normalizedValue() const;
  void SetNormalizedValue(float v);
  float minValue() const { return minValue_; }
  float maxValue() const { return maxValue_; }
  void SetMinValue(float v);
  void SetMaxValue(float v);
  bool wholeNumbers() const { return wholeNumbers_; }
  void SetWholeNumbers(bool whole);
  Direction direction() const { return direction_; }
  void SetDirection(Direction d);

  RectTransform* fillRect() const { return fill_.Get(); }
  RectTransform* handleRect() const { return handle_.Get(); }
  void SetFillRect(RectTransform* rect);
  void SetHandleRect(RectTransform* rect);

  void UpdateVisuals();

  void OnEnable() override;
  void OnPointerDown(const PointerEvent& e) override;
  void OnDrag(const PointerEvent& e) override;

 private:
  void Set(float v, bool notify);
  float Clamped(float v) const;
  void DragTo(glm::vec2 screenPoint);

  float value_ = 0.0f;
  float minValue_ = 0.0f;
  float maxValue_ = 1.0f;
  bool wholeNumbers_ = false;
  Direction direction_ = Direction::LeftToRight;
  Handle<RectTransform> fill_;
  Handle<RectTransform> handle_;
};

}  // namespace engine::ui
