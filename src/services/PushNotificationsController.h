#pragma once
// The game's local notifications: registers the channel at start, schedules the one reminder
// the game posts (replacing any scheduled before, so at most one is pending), and tells
// listeners when the app was opened by tapping a notification.
#include <string>

#include "platform/core/Clock.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace quimbly {

class PushNotificationsController : public engine::Component {
 public:
  static constexpr const char* ANDROID_NOTIFICATION_CHANNEL_ID = "android_notification";
  static constexpr const char* CHANNEL_NAME = "Default Channel";
  static constexpr const char* CHANNEL_DESCRIPTION = "Generic notifications";
  static constexpr const char* LARGE_ICON = "icon_large";

  static PushNotificationsController* Instance();

  // Raised once at start when a notification's tap launched the app (static: analytics
  // subscribes before the scene exists).
  static engine::Event<> onOpenedFromPush;

  void Start() override;

  void ScheduleNotificationAndroid(const std::string& title, const std::string& text, engine::DateTime fireTime);
  // Notifications on iOS take a delay instead of a time; nothing to do on this platform.
  void ScheduleNotificationIOS(const std::string& title, const std::string& text, double delaySeconds);

  bool OpenedFromPush() const { return openedFromPush; }

 private:
  bool openedFromPush = false;
};

}  // namespace quimbly
