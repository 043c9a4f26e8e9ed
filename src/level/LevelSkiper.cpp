/*
 * Plays the wormhole start as a chain of callbacks in which each step arms the next.
 * StartSkipAnimation waits for the worm's jump, SkipLevels darkens the screen, InTheDark raises
 * the skip event and moves the worm behind the black, and ComeOut opens the exit hole and sets the
 * worm moving. Listeners on the worm are added for one use and removed by their own handler.
 */
#include "level/LevelSkiper.h"

#include "game_flow/GameManager.h"
#include "layout/GenericTweenAnimations.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/core/Wiring.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiTweens.h"
#include "worm/WormController.h"
#include "worm/WormMovement.h"

namespace quimbly {

namespace {
engine::Handle<LevelSkiper> instanceCache;

// Looked up afresh at each step rather than kept; null when the hub, the worm or its movement is
// absent.
WormMovement* MovementOfTheRun() {
  GameManager* manager = GameManager::Instance();
  WormController* worm = manager ? WormOf(*manager) : nullptr;
  return worm ? worm->GetWormMovement() : nullptr;
}
}  // namespace

LevelSkiper* LevelSkiper::Instance() { return engine::FindInstance(instanceCache); }

void LevelSkiper::SubscribeTo(GameManager& manager) {
  levelsSkipTriggered.AddListener(&manager, &GameManager::LevelsSkipped);
  manager.WormholeSkipStartedAddListener(this, &LevelSkiper::StartSkipAnimation);
}

void LevelSkiper::StartSkipAnimation() {
  WormMovement* movement = MovementOfTheRun();
  if (movement) movement->WormJumpedInHoleAddListener(this, &LevelSkiper::SkipLevels);
  skipping = true;
  if (engine::GameObject* hole = entryHole.Get()) {
    if (movement) hole->transform().SetPosition({movement->RequiredStartPositionInHole(), 0.0f});
    hole->SetActive(true);
    GenericTweenAnimations::ScaleAppearAnimation(hole->transform(), 0.0f);
  }
}

void LevelSkiper::SkipLevels() {
  // Without the removal a later jump would start the skip again.
  if (WormMovement* movement = MovementOfTheRun())
    movement->WormJumpedInHoleRemoveListener(this, &LevelSkiper::SkipLevels);
  engine::ui::Image* fader = faderImage.Get();
  if (!fader) {
    Invoke("InTheDark", FADE_TIME, [this] { InTheDark(); });
    return;
  }
  glm::vec4 colour = fader->color;
  // Starts from transparent, whatever alpha the scene or the last fade left.
  colour.a = 0.0f;
  fader->color = colour;
  fader->gameObject().SetActive(true);
  engine::ui::TweenFade(*fader, 1.0f, FADE_TIME).OnComplete([this] { InTheDark(); });
}

void LevelSkiper::InTheDark() {
  levelsSkipTriggered.Invoke();  // the column is rebuilt at the start level
  if (engine::GameObject* hole = entryHole.Get()) hole->SetActive(false);
  GameManager* manager = GameManager::Instance();
  WormController* worm = manager ? WormOf(*manager) : nullptr;
  // Done after the event, so the worm is placed once the new column stands.
  if (worm && manager->spawnPoint) worm->transform().SetPosition(manager->spawnPoint->transform().position());
  engine::ui::Image* fader = faderImage.Get();
  if (!fader) {
    // Matches the tween below: 0.1 s of delay plus 0.4 s of fade gives 0.5 s.
    Invoke("ComeOut", FADE_BACK_DELAY + FADE_TIME, [this] { ComeOut(); });
    return;
  }
  engine::ui::TweenFade(*fader, 0.0f, FADE_TIME).SetDelay(FADE_BACK_DELAY).OnComplete([this] { ComeOut(); });
}

void LevelSkiper::ComeOut() {
  if (engine::ui::Image* fader = faderImage.Get()) fader->gameObject().SetActive(false);
  // Runs once the exit hole has grown, or at once when there is none. skipping is cleared before
  // the movement is looked up, so it cannot stay true when there is no worm.
  auto enter = [this] {
    skipping = false;
    WormMovement* movement = MovementOfTheRun();
    if (!movement) return;
    movement->WormAppearedAddListener(this, &LevelSkiper::DeactivateExitHoleWithDelay);
    movement->InitialMovement();
  };
  engine::GameObject* hole = exitHole.Get();
  if (!hole) {
    enter();
    return;
  }
  hole->SetActive(true);
  GenericTweenAnimations::ScaleAppearAnimation(hole->transform(), 0.0f, enter);
}

void LevelSkiper::DeactivateExitHoleWithDelay() {
  if (WormMovement* movement = MovementOfTheRun())
    movement->WormAppearedRemoveListener(this, &LevelSkiper::DeactivateExitHoleWithDelay);
  Invoke("DeactivateExitHole", EXIT_HOLE_STAY, [this] { DeactivateExitHole(); });
}

void LevelSkiper::DeactivateExitHole() {
  engine::GameObject* hole = exitHole.Get();
  if (!engine::Wired(hole != nullptr, "LevelSkiper.exitHole")) return;
  // The callback gets a handle, not the pointer, because the hole may be destroyed while it
  // shrinks.
  engine::Handle<engine::GameObject> h(hole);
  GenericTweenAnimations::ScaleDisappearAnimation(hole->transform(), 0.0f, [h] {
    if (engine::GameObject* o = h.Get()) o->SetActive(false);
  });
}

}  // namespace quimbly
