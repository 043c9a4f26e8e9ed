#pragma once
// Local notifications: channels, scheduling, cancelling, and the notification the user tapped to
// launch the app.
#include <optional>
#include <string>

#include "platform/core/Clock.h"

namespace engine {

enum class NotificationImportance { None, Min, Low, Default, High };
enum class LockScreenVisibility { Secret, Private, Public };

struct NotificationChannel {
  std::string id;
  std::string name;
  std::string description;
  NotificationImportance importance = NotificationImportance::Default;
  LockScreenVisibility lockScreenVisibility = LockScreenVisibility::Public;
};

struct LocalNotification {
  std::string channelId;
  std::string title;
  std::string text;
  std::string largeIcon;      // an icon resource of the app
  DateTime fireTime;          // local date and time
  bool autoCancel = true;     // tapping it removes it
  bool bigTextStyle = false;  // the whole text is shown when expanded
};

struct ScheduledNotification {
  int id = 0;
  LocalNotification notification;
};

class LocalNotifications {
 public:
  virtual ~LocalNotifications() = default;
  // Registering an identifier again updates that channel.
  virtual void RegisterChannel(const NotificationChannel& channel) = 0;
  // The new notification's id (> 0), or 0 when it cannot be scheduled (no such channel).
  virtual int Schedule(const LocalNotification& notification) = 0;
  // Cancels every notification the app has scheduled.
  virtual void CancelAll() = 0;
  // The notification whose tap launched the app; nothing for a normal launch.
  virtual std::optional<ScheduledNotification> LaunchNotification() const = 0;
  // Main thread, once per frame (Devices::Poll): where the platform itself does not deliver
  // notifications, a due one is delivered here.
  virtual void Poll() {}
};

}  // namespace engine
