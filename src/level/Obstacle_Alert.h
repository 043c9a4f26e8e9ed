#pragma once
// A flying blade: it flies down the column toward the worm, announced by a HUD sign until it
// comes into view, and cuts like any cutting tool. It flies only while the run is played: it
// freezes in the air in a pause, in the shop, and through a level's end and its reward screens.
#include "level/Obstacle_Cut.h"
#include "platform/core/Event.h"

namespace quimbly {

class Obstacle_Alert : public Obstacle_Cut {
 public:
  static constexpr float MOVING_SPEED = 8.1f;

  engine::Handle<engine::GameObject> correlatingAlertSign;
  bool allowedToMove = true;

  // Raised for every blade that comes into play; the HUD answers with the blade's warning sign.
  template <class... A>
  static engine::ListenerToken AlertAppearedAddListener(A&&... a) {
    return alertAppeared.AddListener(std::forward<A>(a)...);
  }
  template <class... A>
  static void AlertAppearedRemoveListener(A&&... a) {
    alertAppeared.RemoveListener(std::forward<A>(a)...);
  }
  void SetAlertSign(engine::GameObject* sign) { correlatingAlertSign = sign; }

  void OnEnable() override;
  void FixedUpdate() override;
  void OnBecameVisible() override;
  void OnDestroy() override;

 protected:
  void HandleGameStateChanged() override;

 private:
  void DestroyAlertSign();

  static inline engine::Event<Obstacle_Alert&> alertAppeared;
  bool seen = false;
};

}  // namespace quimbly
