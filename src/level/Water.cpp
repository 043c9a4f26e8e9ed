/*
 * Moves the water upwards each frame and pulls it up when the worm gets too far ahead, while the
 * distance to the worm sets the sound volume. Start measures the camera and subscribes to the
 * game's events, then Init puts the run's state back and is called again on each restart. Game
 * state, tutorial and the worm's appearance decide stoppedMoving, which gates the whole of Update.
 */
#include "level/Water.h"

#include <algorithm>

#include "audio/AudioClipsKeys.h"
#include "audio/AudioManager.h"
#include "game_flow/GameManager.h"
#include "game_flow/TutorialManager.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "worm/WormController.h"
#include "worm/WormMovement.h"

namespace quimbly {

void Water::Start() {
  // Both the starting position and maxWormOffset must be set before Init, which moves back to the
  // one and derives the speed from the other.
  startingPosition = transform().position();
  engine::Camera* camera = engine::Camera::main();
  // Without a main camera the offset is 10 + 4 = 14 units.
  maxWormOffset = (camera ? camera->orthographicSize : 10.0f) + CAMERA_MARGIN;
  if (engine::AudioSource* source = waterAudioSource.Get(); source && !source->clip)
    if (AudioManager* audio = AudioManager::Instance())
      source->clip = audio->GetAudioClipFromLibraryByKey(AudioClipsKeys::Water);

  if (GameManager* manager = GameManager::Instance()) {
    manager->GameRestartedAddListener(this, &Water::Init);
    manager->GameStateChangedAddListener(this, &Water::HandleWaterMovementStatus, true);
    if (TutorialManager* tutorial = manager->GetTutorialManager())
      tutorial->TutorialCompleteAddListener(this, &Water::EnableMovement);
    manager->GameRestartAnimationEndAddListener(this, &Water::ListenToWormReviving);
  }
  Init();
}

void Water::Init() {
  transform().SetPosition(startingPosition);
  GameManager* manager = GameManager::Instance();
  WormController* controller = manager ? WormOf(*manager) : nullptr;
  // Looked up on every Init, so that Update follows the worm the manager holds for this run.
  worm = controller ? &controller->gameObject() : nullptr;
  ResetAnimation();
  ListenToWormReviving();
  if (controller) {
    if (WormMovement* movement = controller->GetWormMovement())
      movement->WormAppearedAddListener(this, &Water::HandleWaterMovementStatus);
    controller->WormDrownAddListener(this, &Water::TriggerFadeAnimation);
    controller->WormRevivedAddListener(this, &Water::ResetAnimation);
  }
  flood = false;
  // With an offset of 14 this gives 2 units per second; a flood raises it to 3.5, which covers the
  // 14 units in 4 s.
  speed = maxWormOffset / LAG_SECONDS;
}

void Water::Update() {
  if (stoppedMoving) return;
  transform().Translate({0.0f, speed * engine::Time::deltaTime(), 0.0f}, true);
  engine::GameObject* wormObject = worm.Get();
  // With no worm the water still rises, but neither catches up nor changes its volume.
  if (!wormObject) return;
  const float wormY = wormObject->transform().position().y;
  glm::vec3 p = transform().position();
  // With a limit of 14, a worm at 50 and water at 30 are 20 apart, so the water jumps to 36.
  if (wormY - p.y > maxWormOffset) {
    p = {p.x, wormY - maxWormOffset, 0.0f};
    transform().SetPosition(p);
  }
  // Full closeness gives 1.3, half the offset 0.65, the whole offset 0. The check on maxWormOffset
  // keeps the division away from zero.
  if (engine::AudioSource* source = waterAudioSource.Get(); source && source->isPlaying() && maxWormOffset > 0.0f)
    source->SetVolume(std::clamp(1.0f - (wormY - p.y) / maxWormOffset, 0.0f, 1.0f) * VOLUME_FACTOR);
}

void Water::StartFlood() {
  flood = true;
  speed *= FLOOD_FACTOR;
}

void Water::StopFlood() {
  flood = false;
  speed = maxWormOffset / LAG_SECONDS;
}

void Water::HandleWaterMovementStatus() {
  GameManager* manager = GameManager::Instance();
  TutorialManager* tutorial = manager ? manager->GetTutorialManager() : nullptr;
  // A game without a tutorial manager counts as having finished the tutorial.
  const bool tutorialComplete = !tutorial || tutorial->BasicTutorialComplete();
  if (manager && manager->CurrentGameState() == GameState::Game && tutorialComplete) {
    WormController* controller = WormOf(*manager);
    WormMovement* movement = controller ? controller->GetWormMovement() : nullptr;
    stoppedMoving = !(movement && movement->IsAppeared());
  } else {
    stoppedMoving = true;
  }
}

void Water::MoveToTheMaxDistanceFromWorm() {
  engine::GameObject* wormObject = worm.Get();
  if (!wormObject) return;
  transform().SetPosition({transform().position().x, wormObject->transform().position().y - maxWormOffset, 0.0f});
}

void Water::ListenToWormReviving() {
  GameManager* manager = GameManager::Instance();
  if (WormController* controller = manager ? WormOf(*manager) : nullptr)
    controller->WormRevivedAddListener(this, &Water::MoveToTheMaxDistanceFromWorm);
}

void Water::TriggerFadeAnimation() {
  if (engine::Animator* animator = waterAnimator.Get()) {
    animator->SetBool("Reset", false);
    animator->SetBool("Fade", true);
  }
}

void Water::ResetAnimation() {
  if (engine::Animator* animator = waterAnimator.Get()) {
    animator->SetBool("Fade", false);
    animator->SetBool("Reset", true);
  }
}

void Water::OnBecameVisible() {
  if (engine::AudioSource* source = waterAudioSource.Get(); source && source->clip) {
    // Starts silent; Update sets the volume from the distance once the water is moving.
    source->SetVolume(MIN_WATER_VOLUME);
    source->loop = true;
    source->Play();
  }
}

void Water::OnBecameInvisible() {
  if (engine::AudioSource* source = waterAudioSource.Get()) source->Stop();
}

}  // namespace quimbly
