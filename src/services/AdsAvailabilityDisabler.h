#pragma once
// On a video button: the button takes touches only while a rewarded video is ready, and an
// optional stripe is laid diagonally across it while it does not.
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "services/AdsController.h"

namespace quimbly {

class AdsAvailabilityDisabler : public engine::Component {
 public:
  static constexpr float OFFSET = 20.0f;      // the stripe is this much shorter than the diagonal
  static constexpr float ROT_OFFSET = 10.0f;  // degrees less steep than the diagonal

  AdsController::Placement currentPlacement = AdsController::Placement::Revive;
  engine::Handle<engine::GameObject> disablingStripe;  // optional; a RectTransform child

  void Enable(bool flag);
  void OnVideoChangedAvailability(bool flag);

  // A video button became usable, with its placement (analytics).
  template <class... A>
  static engine::ListenerToken OnEnableAddListener(A&&... a) {
    return onEnable.AddListener(std::forward<A>(a)...);
  }
  template <class... A>
  static void OnEnableRemoveListener(A&&... a) {
    onEnable.RemoveListener(std::forward<A>(a)...);
  }

  void Start() override;
  void OnEnable() override;

 private:
  static inline engine::Event<AdsController::Placement> onEnable;
  static bool VideoReady();
};

}  // namespace quimbly
