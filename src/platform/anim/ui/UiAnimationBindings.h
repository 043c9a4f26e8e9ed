#pragma once
// Animation bindings of platform/ui's properties; call once at start-up.
//   Graphic.color.r|g|b|a (any image, raw image or label), Image.color.r|g|b|a,
//   Image.fillAmount, Image.sprite (asset path, as SpriteRenderer.sprite), CanvasGroup.alpha,
//   RectTransform.anchoredPosition.x|y, RectTransform.sizeDelta.x|y

namespace engine {

void RegisterUiAnimationBindings();

}  // namespace engine
