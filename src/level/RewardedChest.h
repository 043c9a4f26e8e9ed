#pragma once
// A chest to click on a reward screen: the first click opens it (its animation's event reports the
// opening), a click on an open chest closes the screen's turn; clicks in the half second after
// either are swallowed. The screen that uses it listens to the three callbacks.
#include <functional>

#include "platform/core/Component.h"

namespace engine {
class Animator;
}

namespace quimbly {

class RewardedChest : public engine::Component {
 public:
  static constexpr float UNBLOCK_DELAY = 0.5f;

  engine::Handle<engine::Animator> animator;  // trigger "Open"; its clip calls OnOpenChest
  std::function<void()> onOpenChest, onChestClick, onChestClose;
  bool isOpen = false;
  bool blockClick = false;

  void OpenChest();
  void OnOpenChest();
  void SetAnimatorSpeed(float speed);
  void Reset();
  void DisableChest();
  void UnblockClick();
  void PlayChestIdleAudio();
  void PlayChestOpenAudio();
  bool HandleMessage(std::string_view name, const engine::MessageArg& arg) override;

 private:
  void ScheduleUnblock();
};

}  // namespace quimbly
