#include "game_flow/ComicsSlideController.h"

#include "game_flow/FinalSlide.h"
#include "platform/core/GameObject.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/tween/Tweens.h"

namespace quimbly {

void ComicsSlideController::OnEnable() {
  if (engine::SpriteRenderer* sprite = picture.Get()) {
    engine::KillTweens(sprite);
    sprite->color.a = 0.0f;
    engine::TweenTo(
        *sprite, [sprite] { return sprite->color.a; }, [sprite](float a) { sprite->color.a = a; }, 1.0f,
        FADE_IN_DURATION);
  }
  // The slide's animation ends by bringing the next slide on, or (the last one) by completing the comic.
  Invoke("SlideAnimationEnd", showSeconds, [this] {
    if (auto* last = gameObject().GetComponent<FinalSlide>()) last->TriggerSlideCompletion();
    else ActivateNextSlide();
  });
}

void ComicsSlideController::ActivateNextSlide() {
  engine::GameObject* next = nextSlide.Get();
  if (next && !next->activeSelf()) next->SetActive(true);
}

}  // namespace quimbly
