#pragma once
// The darkness of dark levels: everything is dark except around the worm. Initialised at the safe
// module before a dark level, it falls when play resumes and lifts at the next safe module.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {
class GameObject;
class SpriteRenderer;
}  // namespace engine

namespace quimbly {

class Darkness : public engine::Component {
 public:
  static constexpr float FADE_DURATION = 1.0f;

  engine::Handle<engine::SpriteRenderer> darknessSprite;  // dark, with a lit area around its centre
  engine::Handle<engine::SpriteRenderer> fullDarkSprite;
  engine::Handle<engine::GameObject> wormTransform;

  void Awake() override;
  void FixedUpdate() override;

  void Init();
  void TryActivateDarkness();
  void DeactivateDarkness();
  bool Activated() const { return activated; }

 private:
  void ListenToRestart();
  void OnGameRestarted();

  bool activated = false;
  bool waitingForGame = false;
  bool restartSubscribed = false;
};

}  // namespace quimbly
