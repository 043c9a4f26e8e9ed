#pragma once
// Turns the finger into the worm's motion: forward toward +y while held, steering by the finger's
// side, with slime/boost, ice and wind modifiers. Also measures the distance dug (the score) and
// runs the two entry animations of a run.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/core/EventAccessors.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace engine {
class AudioSource;
class Camera;
}  // namespace engine

namespace quimbly {

class GameManager;
class SpringManager;

class WormMovement : public engine::Component {
 public:
  static constexpr float MAX_SPEED = 31.5f;
  static constexpr int DISTANCE_TO_GET_POINT = 5;
  static constexpr float HORIZONTAL_DRAG_SPEED = 3.5f;
  static constexpr float ICE_SKID_COEFFICIENT = 15.0f;
  static constexpr float TOUCH_DURATION_TRESHOLD = 0.1f;
  // Ice spray and sound need at least this speed (35 % of MAX_SPEED).
  static constexpr float ICE_PARTICLES_SPEED = 11.025f;

  float onIceFullStopTime = 1.0f;
  float defaultSpeedModifier = 1.0f;
  float defaultTurningModifier = 1.4f;

  void Start() override;
  void FixedUpdate() override;
  void OnDisable() override;
  void OnDestroy() override;

  void InitialMovement();
  void InitialMovementWithSkip();
  void ChangeBaseSpeedModifier(float value) { speedModifierBase = value; }
  void AddIceModificator();
  void RemoveIceModificator();
  void AddWindModificator(glm::vec2 windVector);
  void RemoveWindModificator();
  void ResetMovementModificators();
  void BlockDrag();
  void UnblockDrag() { dragMoveBlocked = false; }

  // The inner faces of the side walls (world x). The worm's root never passes them: a finger at
  // the screen's edge slides the worm along the wall, never under it. The walls set them where
  // they are placed and clear them when they go; no limit until then.
  static void SetColumnEdge(bool right, float x);
  static void ClearColumnEdge(bool right);
  static float ColumnLeft();
  static float ColumnRight();

  float DistanceTraveled() const { return distanceTraveled; }
  void SetDistanceTraveled(float value);
  bool IsMoving() const { return isMoving; }
  bool IsAppeared() const { return isAppeared; }
  bool NoControl() const { return noControl; }
  bool IsOnIce() const { return isOnIce; }
  bool Wind() const { return wind; }
  bool IsDragging() const { return isDragging; }
  float Speed() const { return speed; }
  float SpeedModifierBase() const { return speedModifierBase; }
  float SpeedModifierWind() const { return speedModifierWind; }
  float TurningModifier() const { return turningModifier; }
  glm::vec3 MovementDirection() const { return movementDirection; }
  float TopYControlZonePosition() const { return topYControlZonePosition; }

  QUIMBLY_EVENT_ACCESSORS(WormAppeared, wormAppeared)
  QUIMBLY_EVENT_ACCESSORS(ClickOutOfClickArea, clickOutOfClickArea)
  QUIMBLY_EVENT_ACCESSORS(MovementStarted, movementStarted)
  QUIMBLY_EVENT_ACCESSORS(MovementStoped, movementStoped)
  QUIMBLY_EVENT_ACCESSORS(OnOneVerticalUnitTraveled, onOneVerticalUnitTraveled)
  QUIMBLY_EVENT_ACCESSORS(ParticlesLeft, onParticlesLeft)
  QUIMBLY_EVENT_ACCESSORS(ParticlesRight, onParticlesRight)
  QUIMBLY_EVENT_ACCESSORS(ParticlesPause, onParticlesPause)
  QUIMBLY_EVENT_ACCESSORS(WormJumpedInHole, wormJumpedInHole)
  // Where the wormhole start's dive ends.
  glm::vec2 RequiredStartPositionInHole() const { return requiredStartPositionInHole; }

 private:
  engine::Routine WormAppears();
  engine::Routine WormAppearsToHole();
  void Move(glm::vec3 direction, float stepTime);
  void WindCheck(float directionX, float stepTime);
  void Drift(glm::vec2 windVector, float stepTime);
  void StayInColumn();
  void EnableSpringsAfterWind();
  void StopIceParticles();
  void PlayMovementSound();
  void StopMovementSound();
  void SetSpringsEnabled(bool enabled);

  engine::Camera* wormCamera = nullptr;
  SpringManager* springManager = nullptr;
  engine::AudioSource* soundSource = nullptr;
  engine::Handle<GameManager> gameManager;

  bool isOnIce = false;
  bool wind = false;
  glm::vec2 windDirection{0.0f};
  float speedCoefficient = 0.0f;
  float speed = 0.0f;
  float speedModifierBase = 1.0f;
  float speedModifierWind = 1.0f;
  float turningModifier = 1.4f;
  float previousDirectionX = 0.0f;
  float targetDirectionX = 0.0f;
  glm::vec3 movementDirection{0.0f};
  int previousDistanceStep = 1;
  float previousYPosition = 0.0f;
  float distanceTraveled = 0.0f;
  glm::vec2 requiredStartPosition{0.0f, -2.0f};
  glm::vec2 requiredStartPositionInHole{0.0f, 2.0f};
  bool noControl = true;
  float touchDuration = 0.0f;
  bool fingerAboveControlZone = false;  // since the last step; clickOutOfClickArea went out for it
  float topYControlZonePosition = 0.0f;
  bool isMoving = false;
  bool isAppeared = false;
  bool isDragging = false;
  bool dragMoveBlocked = false;
  bool springManagerUpdateRequired = false;
  bool icePaused = true;

  engine::Event<> wormAppeared;
  engine::Event<> clickOutOfClickArea;
  engine::Event<> movementStarted;
  engine::Event<> movementStoped;
  engine::Event<> onOneVerticalUnitTraveled;
  engine::Event<> onParticlesLeft;
  engine::Event<> onParticlesRight;
  engine::Event<> onParticlesPause;
  engine::Event<> wormJumpedInHole;
};

}  // namespace quimbly
