/*
 * Matches a video button and its stripe to whether a rewarded video is ready. The state is read
 * afresh in Start and at each OnEnable, and the controller's event brings changes in between; all
 * three paths end in Enable.
 */
#include "services/AdsAvailabilityDisabler.h"

#include <cmath>

#include <glm/trigonometric.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"

namespace quimbly {

bool AdsAvailabilityDisabler::VideoReady() {
  AdsController* ads = AdsController::Instance();
  return ads && ads->IsRewardedVideoAvaliable();
}

void AdsAvailabilityDisabler::Start() {
  AdsController::OnRewardedVideoAvailableAddListener(this, &AdsAvailabilityDisabler::OnVideoChangedAvailability);
  engine::GameObject* stripe = disablingStripe.Get();
  engine::ui::RectTransform* button = engine::ui::RectTransform::Of(gameObject());
  if (stripe && button) {
    const glm::vec2 size = button->size();
    if (auto* stripeRect = engine::ui::RectTransform::Of(*stripe)) {
      // A 300 by 400 button has a diagonal of 500, so the stripe is 480 long and, below, turned by
      // 53.1 - 10 = 43.1 degrees.
      const float diagonal = std::sqrt(size.x * size.x + size.y * size.y);
      stripeRect->SetSizeWithCurrentAnchors(engine::ui::Axis::Horizontal, diagonal - OFFSET);
    }
    // A button without width would divide by zero; it counts as upright.
    const float slope = size.x > 0.0f ? glm::degrees(std::atan(size.y / size.x)) : 90.0f;
    stripe->transform().SetLocalEulerAngles({0.0f, 0.0f, slope - ROT_OFFSET});
  }
  Enable(VideoReady());
}

void AdsAvailabilityDisabler::OnEnable() {
  const bool ready = VideoReady();
  if (ready) onEnable.Invoke(currentPlacement);
  Enable(ready);
}

void AdsAvailabilityDisabler::OnVideoChangedAvailability(bool flag) {
  // A hidden button can ignore the change, because OnEnable asks again when it shows.
  if (!gameObject().activeInHierarchy()) return;
  if (flag) onEnable.Invoke(currentPlacement);
  Enable(flag);
}

void AdsAvailabilityDisabler::Enable(bool flag) {
  if (engine::GameObject* stripe = disablingStripe.Get()) stripe->SetActive(!flag);
  if (auto* button = gameObject().GetComponent<engine::ui::Selectable>()) button->interactable = flag;
}

}  // namespace quimbly
