/*
 * Moves the worm's root once per fixed step: a held touch becomes a direction and a speed, ice or
 * wind changes them, and the root is then shifted and kept between two x limits. Steps do nothing
 * until the WormAppears tween has ended and cleared noControl. The limits are shared by all
 * instances; the rest of the state belongs to the component. The springs go off at the start of a
 * step and come back on only if the worm moves itself, not while wind drags it.
 */
#include "worm/WormMovement.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "audio/AudioClipsKeys.h"
#include "audio/AudioManager.h"
#include "game_flow/GameManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/tween/TransformTweens.h"
#include "worm/CameraController.h"
#include "worm/SpringManager.h"
#include "worm/WormController.h"

namespace quimbly {

namespace {
constexpr float FORWARD_DIRECTION = 0.25f;
constexpr float MAX_TURN = 0.3f;
constexpr float SIDEWAYS_FACTOR = 1.2f;
constexpr float ICE_PARTICLES_DIRECTION_DELTA = 0.075f;
constexpr float ICE_CURL_DEGREES = -90.0f;
constexpr float ICE_CURL_FACTOR = 1.15f;
constexpr float ENTRY_DELAY = 0.2f;
constexpr float ENTRY_DURATION = 1.0f;
constexpr float CONTROL_ZONE_SHARE = 0.1f;

// Infinite limits make the clamp in StayInColumn a no-op until a wall sets its side.
constexpr float NO_EDGE = std::numeric_limits<float>::infinity();
float columnLeft = -NO_EDGE;
float columnRight = NO_EDGE;
}  // namespace

// The left limit must not exceed the right one, since std::clamp in StayInColumn requires ordered
// bounds.
void WormMovement::SetColumnEdge(bool right, float x) { (right ? columnRight : columnLeft) = x; }
void WormMovement::ClearColumnEdge(bool right) { (right ? columnRight : columnLeft) = right ? NO_EDGE : -NO_EDGE; }
float WormMovement::ColumnLeft() { return columnLeft; }
float WormMovement::ColumnRight() { return columnRight; }

void WormMovement::Start() {
  // The finger is read through the game's main camera, whichever other cameras (the postcard's)
  // were made before it.
  wormCamera = nullptr;
  for (engine::Camera* c : scene().FindObjectsOfType<engine::Camera>()) {
    if (c->gameObject().CompareTag("MainCamera")) {
      wormCamera = c;
      break;
    }
    // Without a tagged camera the first one found is kept.
    if (!wormCamera) wormCamera = c;
  }
  springManager = gameObject().GetComponent<SpringManager>();
  soundSource = gameObject().GetComponent<engine::AudioSource>();
  if (soundSource && !soundSource->clip) {
    if (AudioManager* audio = AudioManager::Instance())
      soundSource->clip = audio->GetAudioClipFromLibraryByKey(AudioClipsKeys::WormMovement);
    soundSource->SetVolume(WormController::MOVEMENT_VOLUME);
  }
  SetSpringsEnabled(false);
  speedCoefficient = 0.0f;
  noControl = true;
  movementDirection = glm::vec3(0.0f);
  requiredStartPosition = {0.0f, -2.0f};
  requiredStartPositionInHole = {0.0f, 2.0f};
  gameManager = GameManager::Instance();
  GameManager* manager = gameManager.Get();
  if (manager) manager->LevelCompleteAddListener(this, &WormMovement::StopIceParticles);
  if (auto* controller = gameObject().GetComponent<WormController>())
    controller->WormDiedAddListener(this, &WormMovement::StopIceParticles);
  speedModifierBase = defaultSpeedModifier;
  speedModifierWind = defaultSpeedModifier;
  turningModifier = defaultTurningModifier;
  // A worm spawned by a restart crawls in by itself; the first one waits for the start screen.
  if (manager && !manager->FirstLaunch()) StartCoroutine(WormAppears());
}

void WormMovement::OnDisable() {
  StopMovementSound();
  SetSpringsEnabled(false);
}

void WormMovement::OnDestroy() {
  if (GameManager* manager = gameManager.Get())
    manager->LevelCompleteRemoveListener(this, &WormMovement::StopIceParticles);
}

void WormMovement::SetSpringsEnabled(bool enabled) {
  if (springManager) springManager->SetEnabled(enabled);
}

void WormMovement::FixedUpdate() {
  // Also skips StayInColumn, so the entry tweens are not held to the column.
  if (noControl) return;
  const float stepTime = engine::Time::fixedDeltaTime();
  SetSpringsEnabled(false);

  if (engine::Input::GetMouseButton(0)) {
    touchDuration += stepTime;
    // A shorter touch changes neither direction nor speed, so a tap does not start the worm from
    // rest.
    if (touchDuration >= TOUCH_DURATION_TRESHOLD) {
      // Counts seconds of holding, off ice too, so a worm held for onIceFullStopTime enters ice at
      // full speed.
      speedCoefficient = std::clamp(speedCoefficient + stepTime, 0.0f, onIceFullStopTime);

      const glm::vec2 touch = engine::Input::mousePosition();
      const glm::vec3 root = transform().position();
      // Stays 0, straight ahead, when there is no camera or the finger is exactly on the root.
      float a = 0.0f;
      if (wormCamera) {
        // Steering is about the finger's side on the play plane; the camera's depth plays no part.
        glm::vec3 point = wormCamera->ScreenToWorldPoint({touch.x, touch.y, 0.0f});
        glm::vec2 toFinger{point.x - root.x, point.y - root.y};
        if (glm::length(toFinger) > 1e-6f) a = glm::normalize(toFinger).x;
      }
      // The y part is fixed, so a finger below the worm still drives it forward; x is replaced in
      // both branches below.
      movementDirection = {a, FORWARD_DIRECTION, 0.0f};
      // With the default modifier of 1.4 the target stays within ±0.42, or ±0.21 on ice, where the
      // modifier is halved.
      targetDirectionX = std::clamp(a, -MAX_TURN, MAX_TURN) * turningModifier;

      // Reported as the finger gets above the control zone, not every step it stays there: the
      // hint pulses once for it instead of over and over while the finger is held.
      const bool above = touch.y >= topYControlZonePosition;
      if (above && !fingerAboveControlZone) clickOutOfClickArea.Invoke();
      fingerAboveControlZone = above;

      if (isOnIce) {
        // Closes one fifteenth of the gap per step, so the worm skids before it turns: from 0
        // toward 0.21 the first step gives 0.014.
        movementDirection.x = previousDirectionX + (targetDirectionX - previousDirectionX) / ICE_SKID_COEFFICIENT;
        speed = speedCoefficient / onIceFullStopTime * MAX_SPEED;
        // The body curls by the wanted turn, not the lagging one, and more with speed: a target of
        // 0.21 at full speed gives about -21.7 degrees.
        if (springManager)
          springManager->SetBonesAdditionalAngle(
              {0.0f, 0.0f, targetDirectionX * ICE_CURL_DEGREES * (speed / MAX_SPEED) * ICE_CURL_FACTOR});
        // The remaining gap measures the skid. Turning from 0 to 0.21, it starts at 0.196 and
        // drops below 0.075 on the fifteenth step, which ends the spray.
        const float d = targetDirectionX - movementDirection.x;
        const bool fastEnough = speed >= ICE_PARTICLES_SPEED;
        if (fastEnough && (d > ICE_PARTICLES_DIRECTION_DELTA || d < -ICE_PARTICLES_DIRECTION_DELTA)) {
          if (d > 0.0f) onParticlesLeft.Invoke();
          else onParticlesRight.Invoke();
          // The spray events go out on each skidding step, but the sound plays only on the first
          // one after a pause.
          if (icePaused) {
            icePaused = false;
            if (AudioManager* audio = AudioManager::Instance()) audio->PlayAudio(AudioClipsKeys::Ice);
          }
        } else {
          onParticlesPause.Invoke();
          icePaused = true;
        }
      } else {
        movementDirection.x = targetDirectionX;
        // Uses the wind factor left by an earlier step, because WindCheck runs after this.
        speed = speedModifierBase * MAX_SPEED * speedModifierWind;
      }

      previousDirectionX = movementDirection.x;
      if (!isMoving) {
        isMoving = true;
        movementStarted.Invoke();
      }
    }
  } else {
    touchDuration = 0.0f;
    fingerAboveControlZone = false;
    speedCoefficient = std::clamp(speedCoefficient - stepTime, 0.0f, onIceFullStopTime);
    if (isOnIce) {
      // On ice the worm slides on in its last direction and slows to a stop.
      speed = std::max(0.0f, speedCoefficient / onIceFullStopTime * MAX_SPEED);
      if (speed < ICE_PARTICLES_SPEED) {
        onParticlesPause.Invoke();
        icePaused = true;
      }
      // The clamp above reaches exactly 0, so this equality holds once the slide has run out.
      if (speed == 0.0f) {
        speedCoefficient = 0.0f;
        movementDirection = glm::vec3(0.0f);
      }
    } else {
      movementDirection = glm::vec3(0.0f);
    }
  }

  // Must run before isMoving is updated below: on the step of release it is still true, so
  // drifting begins one step later.
  WindCheck(movementDirection.x, stepTime);

  if (movementDirection == glm::vec3(0.0f)) {
    if (isMoving) {
      isMoving = false;
      movementStoped.Invoke();
    }
    StopMovementSound();
  } else {
    Move(movementDirection, stepTime);
  }
  StayInColumn();  // after steering, wind and the pushes of the last contacts
}

void WormMovement::StayInColumn() {
  glm::vec3 root = transform().position();
  const float x = std::clamp(root.x, columnLeft, columnRight);
  // Exact comparison is right here, as clamp returns the value unchanged when it is inside the
  // limits.
  if (x == root.x) return;
  root.x = x;
  transform().SetPosition(root);
}

void WormMovement::Move(glm::vec3 direction, float stepTime) {
  SetSpringsEnabled(true);
  // The direction is not normalized: off ice without wind, forward speed is 0.25 * 31.5 = 7.875
  // units per second, and a full turn adds 0.42 * 31.5 * 1.2, about 15.9, sideways.
  glm::vec3 delta = direction * speed * stepTime;
  delta.x *= SIDEWAYS_FACTOR;
  transform().Translate(delta, false);
  const float y = transform().position().y;
  // Measured from the y of the previous Move, so a vertical shift by drift in between is counted
  // here too.
  SetDistanceTraveled(distanceTraveled + (y - previousYPosition));
  previousYPosition = y;
  PlayMovementSound();
}

// Vertical wind sets a fixed factor, which side wind may then override. Steering against side wind
// slows the worm by the size of the turn: at -0.42 against wind toward +x the factor is 0.58. A
// resting worm is dragged instead.
void WormMovement::WindCheck(float directionX, float stepTime) {
  if (!wind) return;
  if (windDirection.y > 0.0f) speedModifierWind = 1.15f;
  else if (windDirection.y < 0.0f) speedModifierWind = 0.65f;
  if (windDirection.x == 0.0f) return;

  bool factorSet = false;
  if (windDirection.x > 0.0f) {
    if (!isMoving) {
      Drift(windDirection, stepTime);
    } else if (directionX < 0.0f) {
      speedModifierWind = 1.0f + directionX;
      factorSet = true;
    }
  } else {
    if (!isMoving) {
      Drift(windDirection, stepTime);
    } else if (directionX > 0.0f) {
      speedModifierWind = 1.0f - directionX;
      factorSet = true;
    } else if (directionX < 0.0f) {
      speedModifierWind = 1.05f;
      factorSet = true;
    }
  }
  if (factorSet) EnableSpringsAfterWind();
}

void WormMovement::EnableSpringsAfterWind() {
  isDragging = false;
  // Drifting moved the root with the springs off, so the bones are refreshed once before the
  // springs run again.
  if (springManagerUpdateRequired && springManager) {
    springManager->UpdateAllBonesTransforms();
    springManagerUpdateRequired = false;
  }
  SetSpringsEnabled(true);
}

void WormMovement::Drift(glm::vec2 windVector, float stepTime) {
  SetSpringsEnabled(false);
  springManagerUpdateRequired = true;
  isDragging = true;
  if (dragMoveBlocked) return;
  // Only the wind's direction counts: (3, 4) drags at 2.1 and 2.8 units per second. The vector
  // must not be zero, which WindCheck ensures by returning when x is 0.
  const glm::vec2 unit = glm::normalize(windVector);
  transform().Translate(glm::vec3(unit, 0.0f) * stepTime * HORIZONTAL_DRAG_SPEED, true);
}

void WormMovement::BlockDrag() {
  // Has no effect unless the worm is being dragged; the block then lasts until UnblockDrag.
  if (isDragging) dragMoveBlocked = true;
}

void WormMovement::SetDistanceTraveled(float value) {
  distanceTraveled = value;
  // One unit per write at most, however far the value jumped.
  if (static_cast<int>(std::floor(value)) <= previousDistanceStep) return;
  ++previousDistanceStep;
  onOneVerticalUnitTraveled.Invoke();
  // Steps rise one at a time, so no multiple of 5 is skipped, even when later writes are catching
  // up after a jump.
  if (previousDistanceStep % DISTANCE_TO_GET_POINT == 0)
    if (GameManager* manager = GameManager::Instance()) manager->AddScorePoint();
}

// ---- Modifiers ----

void WormMovement::AddIceModificator() {
  isOnIce = true;
  turningModifier = defaultTurningModifier * 0.5f;
  // Ice and wind exclude each other: adding either removes the other. This also resets the wind's
  // speed factor to 1.
  RemoveWindModificator();
}

void WormMovement::RemoveIceModificator() {
  isOnIce = false;
  if (springManager) springManager->SetBonesAdditionalAngle(glm::vec3(0.0f));
  turningModifier = defaultTurningModifier;
}

void WormMovement::AddWindModificator(glm::vec2 windVector) {
  wind = true;
  windDirection = windVector;
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayAudioLooped(AudioClipsKeys::Wind);
  RemoveIceModificator();
}

void WormMovement::RemoveWindModificator() {
  wind = false;
  windDirection = glm::vec2(0.0f);
  if (AudioManager* audio = AudioManager::Instance()) audio->StopLoopedSound();
  speedModifierWind = 1.0f;
}

void WormMovement::ResetMovementModificators() {
  RemoveIceModificator();
  RemoveWindModificator();
}

void WormMovement::StopIceParticles() { onParticlesPause.Invoke(); }

// ---- Entry animations ----

void WormMovement::InitialMovement() { StartCoroutine(WormAppears()); }

void WormMovement::InitialMovementWithSkip() { StartCoroutine(WormAppearsToHole()); }

engine::Routine WormMovement::WormAppears() {
  co_await engine::Seconds{ENTRY_DELAY};
  PlayMovementSound();
  SetSpringsEnabled(false);
  const glm::vec3 target{requiredStartPosition, transform().position().z};
  // Control is given only when the tween ends, so steering never competes with it.
  engine::TweenMove(transform(), target, ENTRY_DURATION).OnComplete([this] {
    StopMovementSound();
    noControl = false;
    if (CameraController* camera = CameraController::Instance()) camera->ResumeFollowing();
    // The springs were off during the crawl, so the bones are refreshed before the first Move
    // enables them.
    if (springManager) springManager->UpdateAllBonesTransforms();
    const glm::vec3 root = transform().position();
    const float rootScreenY = wormCamera ? wormCamera->WorldToScreenPoint(root).y : 0.0f;
    // Fixed once, from where the root stands on screen now: on a screen 1000 high the zone ends
    // 100 above it.
    topYControlZonePosition = rootScreenY + CONTROL_ZONE_SHARE * static_cast<float>(engine::Screen::height());
    // Keeps the crawl-in out of the distance travelled.
    previousYPosition = root.y;
    isAppeared = true;
    wormAppeared.Invoke();
  });
}

// Leaves noControl set, so the worm stays uncontrolled after the dive until WormAppears runs.
engine::Routine WormMovement::WormAppearsToHole() {
  co_await engine::Seconds{ENTRY_DELAY};
  PlayMovementSound();
  SetSpringsEnabled(false);
  const glm::vec3 target{requiredStartPositionInHole, transform().position().z};
  engine::TweenMove(transform(), target, ENTRY_DURATION).OnComplete([this] {
    StopMovementSound();
    wormJumpedInHole.Invoke();
  });
}

// ---- Sound ----

void WormMovement::PlayMovementSound() {
  // Move calls this on every step, so the isPlaying check keeps the loop from being started again
  // each time.
  if (soundSource && soundSource->clip && !soundSource->isPlaying()) {
    soundSource->loop = true;
    soundSource->Play();
  }
}

void WormMovement::StopMovementSound() {
  if (soundSource && soundSource->isPlaying()) soundSource->Stop();
}

}  // namespace quimbly
