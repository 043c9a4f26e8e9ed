/*
 * Lays out, shows and fades a touch hint in answer to game and worm events. A started or restarted
 * game leads to SetupEvents, which hooks the current worm; when that worm appears, Init lays the
 * area out and fades it in, or SilentInit lays it out only. Fade hides the hint once the worm
 * moves, and Pulse flashes it after a touch outside. isVisible links them: it stays true until the
 * hint is hidden again, so pulses cannot overlap a showing.
 */
#include "level/ClickArea.h"

#include "game_flow/GameManager.h"
#include "game_flow/TutorialManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/tween/Tweens.h"
#include "worm/WormController.h"
#include "worm/WormMovement.h"

namespace quimbly {

void ClickArea::Awake() {
  if (GameManager* manager = GameManager::Instance()) {
    manager->GameStartedAddListener(this, &ClickArea::SetupEvents);
    manager->GameRestartedAddListener(this, &ClickArea::SetupEvents);
  }
  // The listeners are already in place by now, and their handlers switch the object back on when
  // the hint is needed.
  gameObject().SetActive(false);
}

void ClickArea::SetupEvents() {
  GameManager* manager = GameManager::Instance();
  WormController* worm = manager ? WormOf(*manager) : nullptr;
  WormMovement* movement = worm ? worm->GetWormMovement() : nullptr;
  // A run started from the start screen after an exit meets the worm its restart spawned.
  if (!movement || movement == subscribedWorm.Get()) return;
  // Remembered so that a second event for the same worm does not add the listeners twice, while a
  // newly spawned worm gets its own set.
  subscribedWorm = movement;
  movement->ClickOutOfClickAreaAddListener(this, &ClickArea::Pulse);
  TutorialManager* tutorial = manager->GetTutorialManager();
  // Chosen when the worm is hooked, not when it appears; having no tutorial manager counts as a
  // completed tutorial.
  if (!tutorial || tutorial->BasicTutorialComplete()) movement->WormAppearedAddListener(this, &ClickArea::SilentInit);
  else movement->WormAppearedAddListener(this, &ClickArea::Init);
}

void ClickArea::SilentInit() {
  engine::GameObject* leftWall = leftRelief.Get();
  engine::GameObject* rightWall = rightRelief.Get();
  engine::Transform* left = leftWall ? &leftWall->transform() : nullptr;
  engine::Transform* right = rightWall ? &rightWall->transform() : nullptr;
  engine::Camera* camera = engine::Camera::main();
  WormMovement* worm = subscribedWorm.Get();
  // If one of these is missing, the previous layout stays untouched.
  if (!left || !right || !camera || !worm) return;
  const float width = right->position().x - left->position().x;
  const glm::vec3 eye = camera->transform().position();
  const float viewBottom = eye.y - camera->orthographicSize;
  // With the camera at y = 0, an orthographic size of 10 and the worm at y = 4, the view's bottom
  // is -10, the height 14 and the area's centre y = -3.
  const float height = worm->transform().position().y - viewBottom;
  const glm::vec3 parentScale =
      transform().parent() ? transform().parent()->lossyScale() : glm::vec3(1.0f, 1.0f, 1.0f);
  // Cancels the parent's scale so that the width and height below act as world units: a parent
  // scaled by 2 gives 0.5 here. The parent's x and y scale must not be zero.
  transform().SetLocalScale({1.0f / parentScale.x, 1.0f / parentScale.y, 1.0f});
  transform().SetPosition({0.5f * (left->position().x + right->position().x), viewBottom + 0.5f * height,
                           transform().position().z});
  // The area's picture is a unit square; the finger keeps its own size.
  if (engine::SpriteRenderer* area = sprite.Get()) area->transform().SetLocalScale({width, height, 1.0f});
}

void ClickArea::Init() {
  SilentInit();
  Show(true);
  if (engine::SpriteRenderer* area = sprite.Get()) {
    // A pulse still under way would also be writing the alpha, so its tween is ended first.
    engine::KillTweens(area);
    engine::TweenTo(*area, [this] { return Alpha(); }, [this](float a) { SetAlpha(a); }, 1.0f, FADE_DURATION);
  }
  // Added only here, so a worm set up through SilentInit does not trigger Fade by moving.
  if (WormMovement* worm = subscribedWorm.Get()) worm->MovementStartedAddListener(this, &ClickArea::Fade);
  isVisible = true;
}

void ClickArea::Fade() {
  if (!isVisible) return;
  engine::SpriteRenderer* area = sprite.Get();
  // Used both at the end of the tween and when there is no sprite to fade. It removes the movement
  // listener, so later starts of movement do not call Fade.
  auto hide = [this] {
    Show(false);
    isVisible = false;
    if (WormMovement* worm = subscribedWorm.Get()) worm->MovementStartedRemoveListener(this, &ClickArea::Fade);
  };
  if (!area) {
    hide();
    return;
  }
  // The worm may set off during the fade-in, and two tweens must not drive the alpha at once.
  engine::KillTweens(area);
  engine::TweenTo(*area, [this] { return Alpha(); }, [this](float a) { SetAlpha(a); }, 0.0f, FADE_DURATION)
      .OnComplete(hide);
}

void ClickArea::Pulse() {
  if (isVisible) return;  // a touch while it shows (or pulses) changes nothing
  // Set before the tween starts, so touches during the pulse are turned away above.
  isVisible = true;
  Show(true);
  engine::SpriteRenderer* area = sprite.Get();
  auto hide = [this] {
    Show(false);
    isVisible = false;
  };
  if (!area) {
    hide();
    return;
  }
  // Two yoyo loops of 0.6 s take the alpha up to 1 and back, so hide runs after about 1.2 s.
  engine::KillTweens(area);
  engine::TweenTo(*area, [this] { return Alpha(); }, [this](float a) { SetAlpha(a); }, 1.0f, FADE_DURATION)
      .SetLoops(2, engine::LoopType::Yoyo)
      .OnComplete(hide);
}

float ClickArea::Alpha() const {
  const engine::SpriteRenderer* area = sprite.Get();
  return area ? area->color.a : 0.0f;
}

// Writes both sprites, so the finger follows the area's fade although Alpha reads only the area.
void ClickArea::SetAlpha(float alpha) {
  if (engine::SpriteRenderer* area = sprite.Get()) area->color.a = alpha;
  if (engine::SpriteRenderer* finger = hand.Get()) finger->color.a = alpha;
}

void ClickArea::Show(bool shown) { gameObject().SetActive(shown); }

}  // namespace quimbly
