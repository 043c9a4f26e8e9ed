/*
 * Plays the confetti show at a level's end. The game manager's level complete event calls
 * ActivateEffect, which shows the effect's object and the caption, starts the tweens in Burst and
 * schedules DeactivateEffect after EFFECT_TIME. The pieces are reused for each show, so Burst
 * first puts them back to their starting pose.
 */
#include "screens/EndLevelEffectController.h"

#include "game_flow/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTweens.h"
#include "screens/Messages.h"

namespace quimbly {

void EndLevelEffectController::SubscribeTo(GameManager& manager) {
  manager.LevelCompleteAddListener(this, &EndLevelEffectController::ActivateEffect);
}

void EndLevelEffectController::InitScreen() {
  // Only the effect's object is hidden; the controller's own object is kept active.
  if (engine::GameObject* effect = effectObject.Get()) effect->SetActive(false);
  gameObject().SetActive(true);
}

bool EndLevelEffectController::Showing() const {
  engine::GameObject* effect = effectObject.Get();
  return effect && effect->activeSelf();
}

void EndLevelEffectController::ActivateEffect() {
  if (engine::GameObject* effect = effectObject.Get()) effect->SetActive(true);
  if (Messages* messages = Messages::Instance()) messages->ShowLevelCompleteMessage();
  Burst();
  Invoke("DeactivateEffect", EFFECT_TIME, [this] { DeactivateEffect(); });
}

void EndLevelEffectController::DeactivateEffect() {
  // Tweens stop before the object is hidden, so none goes on moving or fading a piece nobody sees.
  for (const Piece& piece : pieces)
    if (engine::ui::RectTransform* rect = piece.rect.Get()) {
      engine::KillTweens(rect);
      engine::KillTweens(&rect->transform());
      if (engine::ui::Image* image = piece.image.Get()) engine::KillTweens(image);
    }
  if (engine::GameObject* effect = effectObject.Get()) effect->SetActive(false);
}

void EndLevelEffectController::Burst() {
  for (const Piece& piece : pieces) {
    engine::ui::RectTransform* rect = piece.rect.Get();
    if (!rect) continue;
    engine::KillTweens(rect);
    engine::KillTweens(&rect->transform());
    // An earlier show left the piece far below its target, so it returns to the middle, small and
    // unturned.
    rect->SetAnchoredPosition({0.0f, 0.0f});
    rect->transform().SetLocalScale({0.2f, 0.2f, 1.0f});
    rect->transform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    // Out for 0.7 s, then down 420 units for 3 s: 3.7 s in all, inside the 4 s show.
    engine::TweenSequence()
        .Append(engine::ui::TweenAnchorPos(*rect, piece.target, BURST_TIME).SetEase(engine::Ease::OutCubic))
        .Append(engine::ui::TweenAnchorPosY(*rect, piece.target.y - FALL_DISTANCE, FALL_TIME).SetEase(engine::Ease::InSine))
        .SetLink(rect->gameObject());
    engine::TweenScale(rect->transform(), 1.0f, BURST_TIME).SetEase(engine::Ease::OutBack);
    engine::TweenLocalRotate(rect->transform(), {0.0f, 0.0f, piece.spin}, BURST_TIME + FALL_TIME,
                             engine::RotateMode::FastBeyond360);
    if (engine::ui::Image* image = piece.image.Get()) {
      glm::vec4 colour = image->color;
      colour.a = 1.0f;
      // The fade ends at alpha 0, so a reused piece would stay invisible without this. The new
      // fade runs from second 3 to second 4.
      image->color = colour;
      engine::ui::TweenFade(*image, 0.0f, 1.0f).SetDelay(EFFECT_TIME - 1.0f);
    }
  }
}

}  // namespace quimbly
