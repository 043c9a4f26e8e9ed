/*
 * Builds each interface tween the same way: a getter that reads the value, a setter that writes
 * it, then the target and the duration, all handed to TweenTo with the component. The lambdas run
 * after these functions have returned, so they capture a pointer to the component and not the
 * parameter. That pointer is good only while the component lives, which the binding to it takes
 * care of.
 */
#include "platform/ui/UiTweens.h"

#include "platform/tween/Tweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"

namespace engine::ui {

Tween TweenAnchorPos(RectTransform& rect, glm::vec2 to, float duration) {
  RectTransform* r = &rect;
  return TweenTo(rect, [r] { return r->anchoredPosition(); }, [r](glm::vec2 v) { r->SetAnchoredPosition(v); }, to,
                 duration);
}

Tween TweenAnchorPosX(RectTransform& rect, float to, float duration) {
  RectTransform* r = &rect;
  // The setter reads the current y at every step, not once at the start. With the rectangle at
  // (10, 20) and a Y move running beside this one, a step to x = 12 keeps whatever y the other has
  // reached.
  return TweenTo(
      rect, [r] { return r->anchoredPosition().x; },
      [r](float v) { r->SetAnchoredPosition({v, r->anchoredPosition().y}); }, to, duration);
}

Tween TweenAnchorPosY(RectTransform& rect, float to, float duration) {
  RectTransform* r = &rect;
  return TweenTo(
      rect, [r] { return r->anchoredPosition().y; },
      [r](float v) { r->SetAnchoredPosition({r->anchoredPosition().x, v}); }, to, duration);
}

Tween TweenSizeDelta(RectTransform& rect, glm::vec2 to, float duration) {
  RectTransform* r = &rect;
  return TweenTo(rect, [r] { return r->sizeDelta(); }, [r](glm::vec2 v) { r->SetSizeDelta(v); }, to, duration);
}

Tween TweenColor(Graphic& graphic, glm::vec4 to, float duration) {
  Graphic* g = &graphic;
  return TweenTo(graphic, [g] { return g->color; }, [g](glm::vec4 v) { g->color = v; }, to, duration);
}

Tween TweenFade(Graphic& graphic, float alpha, float duration) {
  Graphic* g = &graphic;
  // Writes alpha alone and leaves red, green and blue as they are. TweenColor writes alpha too, so
  // the two overwrite each other if run together on one graphic.
  return TweenTo(graphic, [g] { return g->color.a; }, [g](float v) { g->color.a = v; }, alpha, duration);
}

Tween TweenFade(CanvasGroup& group, float alpha, float duration) {
  CanvasGroup* g = &group;
  return TweenTo(group, [g] { return g->alpha; }, [g](float v) { g->alpha = v; }, alpha, duration);
}

Tween TweenFillAmount(Image& image, float to, float duration) {
  Image* i = &image;
  return TweenTo(image, [i] { return i->fillAmount(); }, [i](float v) { i->SetFillAmount(v); }, to, duration);
}

Tween TweenValue(Slider& slider, float to, float duration) {
  Slider* s = &slider;
  return TweenTo(slider, [s] { return s->value(); }, [s](float v) { s->SetValue(v); }, to, duration);
}

}  // namespace engine::ui
