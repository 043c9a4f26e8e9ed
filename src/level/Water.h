#pragma once
// The water rising behind the worm: it never lags more than maxWormOffset behind, needs 7 s to
// cover that lag (4 s in flood levels), and its trigger surface drowns a worm that lingers.
#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {
class Animator;
class AudioSource;
class GameObject;
}  // namespace engine

namespace quimbly {

class Water : public engine::Component {
 public:
  static constexpr float MIN_WATER_VOLUME = 0.0f;
  static constexpr float CAMERA_MARGIN = 4.0f;
  static constexpr float LAG_SECONDS = 7.0f;
  static constexpr float FLOOD_FACTOR = 1.75f;
  static constexpr float VOLUME_FACTOR = 1.3f;

  engine::Handle<engine::Animator> waterAnimator;
  engine::Handle<engine::AudioSource> waterAudioSource;
  engine::Handle<engine::GameObject> worm;
  float speed = 0.0f;
  float maxWormOffset = 0.0f;
  bool stoppedMoving = true;

  void Start() override;
  void Update() override;
  void OnBecameVisible() override;
  void OnBecameInvisible() override;

  void Init();
  void StartFlood();
  void StopFlood();
  bool Flood() const { return flood; }
  void HandleWaterMovementStatus();
  void EnableMovement() { stoppedMoving = false; }
  void MoveToTheMaxDistanceFromWorm();
  void ListenToWormReviving();
  void TriggerFadeAnimation();
  void ResetAnimation();

  glm::vec3 StartingPosition() const { return startingPosition; }

 private:
  bool flood = false;
  glm::vec3 startingPosition{0.0f};
};

}  // namespace quimbly
