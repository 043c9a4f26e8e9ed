#include "services/NoInternetPopup.h"

#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"

namespace quimbly {

void NoInternetPopup::Show() { gameObject().SetActive(true); }

void NoInternetPopup::StartClosing() {
  engine::Animator* a = animator.Get();
  // Without its animation nothing would ever close it: close at once then.
  if (!a || !a->controller()) return DeactivatePopup();
  a->SetTrigger(FADE_TRIGGER);
}

void NoInternetPopup::DeactivatePopup() { gameObject().SetActive(false); }

bool NoInternetPopup::HandleMessage(std::string_view name, const engine::MessageArg&) {
  if (name != "DeactivatePopup") return false;
  DeactivatePopup();
  return true;
}

}  // namespace quimbly
