#pragma once
// The popup that asks the player to allow notifications, for platforms that need the user's
// permission first. "Yes" asks the platform (on this one nothing needs asking: granted after a
// frame) and then calls the callback given to Open, or raises onPushYes when none was given,
// and closes; "No" closes.
#include <functional>

#include "platform/ui/UIScreen.h"
#include "platform/core/Event.h"

namespace quimbly {

class EnableNotificationsScreen : public engine::ui::UIScreen {
 public:
  static constexpr const char* TITLE = "NOTIFICATIONS";
  static constexpr const char* MESSAGE = "Shall we tell you when your daily gift is ready?";
  static constexpr const char* YES = "YES";
  static constexpr const char* NO = "NO";

  static engine::Event<> onPushYes;

  void Open(std::function<void()> onRequestGranted);
  void OnNoClick();
  void OnYesClick();
  void Update() override;  // the permission request

  bool Requesting() const { return requesting; }

 private:
  void PermissionGranted();
  void Hide();

  std::function<void()> onRequestGranted;
  bool requesting = false;
  long requestFrame = 0;
};

}  // namespace quimbly
