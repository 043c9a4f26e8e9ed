#pragma once
// Tweens of interface values on the current tween manager. Each is bound to the component it
// changes (KillTweens(&rectTransform), KillTweens(&image) stop it) and dies with its object.
// Per-axis moves change only their axis, so an X and a Y move can run together.
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/tween/Tween.h"

namespace engine::ui {

class CanvasGroup;
class Graphic;
class Image;
class RectTransform;
class Slider;

Tween TweenAnchorPos(RectTransform& rect, glm::vec2 to, float duration);
Tween TweenAnchorPosX(RectTransform& rect, float to, float duration);
Tween TweenAnchorPosY(RectTransform& rect, float to, float duration);
Tween TweenSizeDelta(RectTransform& rect, glm::vec2 to, float duration);

Tween TweenColor(Graphic& graphic, glm::vec4 to, float duration);
Tween TweenFade(Graphic& graphic, float alpha, float duration);  // colour's alpha only
Tween TweenFade(CanvasGroup& group, float alpha, float duration);
Tween TweenFillAmount(Image& image, float to, float duration);
Tween TweenValue(Slider& slider, float to, float duration);  // notifies onValueChanged

}  // namespace engine::ui
