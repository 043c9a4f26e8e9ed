/*
 * Keeps two dark sprites over the worm and fades them in and out. Init arms a one-shot wait for
 * the Game state, TryActivateDarkness ends that wait and starts the fade, and DeactivateDarkness
 * fades back and switches the object off. A restart cancels both the darkness and a pending wait.
 */
#include "level/Darkness.h"

#include "game_flow/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/tween/Tweens.h"
#include "worm/WormController.h"

namespace quimbly {

namespace {
engine::Tween FadeAlpha(engine::SpriteRenderer* sprite, float to, float duration) {
  if (!sprite) return engine::Tween();
  // Two tweens writing the same alpha would fight, so the new fade replaces the old one and
  // carries on from the alpha reached so far.
  engine::KillTweens(sprite);
  return engine::TweenTo(
      *sprite, [sprite] { return sprite->color.a; }, [sprite](float a) { sprite->color.a = a; }, to, duration);
}
}  // namespace

void Darkness::Awake() { ListenToRestart(); }

void Darkness::ListenToRestart() {
  // Awake and Init both come here; the flag keeps it to one subscription, and stays false without
  // a manager so that a later call can try again.
  if (restartSubscribed) return;
  if (GameManager* manager = GameManager::Instance()) {
    manager->GameRestartedAddListener([this] { OnGameRestarted(); }, this);
    restartSubscribed = true;
  }
}

void Darkness::OnGameRestarted() {
  gameObject().SetActive(false);
  // A new run starts lit: a stale mark would make the first safe module skip the next dark level.
  activated = false;
  if (waitingForGame)
    if (GameManager* manager = GameManager::Instance())
      manager->GameStateChangedRemoveListener(this, &Darkness::TryActivateDarkness);
  waitingForGame = false;
}

void Darkness::Init() {
  GameManager* manager = GameManager::Instance();
  WormController* worm = manager ? WormOf(*manager) : nullptr;
  wormTransform = worm ? &worm->gameObject() : nullptr;
  ListenToRestart();  // the object may never have been active yet
  if (manager && !waitingForGame) {
    manager->GameStateChangedAddListener(this, &Darkness::TryActivateDarkness, false);
    waitingForGame = true;
  }
}

void Darkness::TryActivateDarkness() {
  GameManager* manager = GameManager::Instance();
  if (!manager || manager->CurrentGameState() != GameState::Game) return;
  gameObject().SetActive(true);
  // Without this, each later return to the Game state would bring the darkness back, even after it
  // was lifted.
  manager->GameStateChangedRemoveListener(this, &Darkness::TryActivateDarkness);
  waitingForGame = false;
  activated = true;
  FadeAlpha(darknessSprite.Get(), 1.0f, FADE_DURATION);
  FadeAlpha(fullDarkSprite.Get(), 1.0f, FADE_DURATION);
}

void Darkness::FixedUpdate() {
  if (engine::GameObject* worm = wormTransform.Get()) transform().SetPosition(worm->transform().position());
}

void Darkness::DeactivateDarkness() {
  activated = false;
  FadeAlpha(fullDarkSprite.Get(), 0.0f, FADE_DURATION);
  // The object may be gone when the fade ends, so the callback holds a handle and tests it.
  engine::Handle<engine::GameObject> self(&gameObject());
  engine::Tween fade = FadeAlpha(darknessSprite.Get(), 0.0f, FADE_DURATION);
  if (fade.IsActive()) {
    fade.OnComplete([self] {
      if (self) self->SetActive(false);
    });
  } else {
    gameObject().SetActive(false);
  }
}

}  // namespace quimbly
