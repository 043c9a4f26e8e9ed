/*
 * Registers the game's notification channel with the device, notes whether a notification launched
 * the app, and posts the reminder on request. Scheduling uses the channel id that Start registers,
 * so Start has to run before the first reminder is scheduled. The launch result goes out in two
 * forms: an event for listeners that are already subscribed, and a flag for code that asks later.
 */
#include "services/PushNotificationsController.h"

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/device/Devices.h"
#include "platform/device/LocalNotifications.h"

namespace quimbly {

namespace {
engine::Handle<PushNotificationsController> instanceCache;
}

engine::Event<> PushNotificationsController::onOpenedFromPush;

PushNotificationsController* PushNotificationsController::Instance() { return engine::FindInstance(instanceCache); }

void PushNotificationsController::Start() {
  engine::LocalNotifications& service = engine::Devices::LocalNotifications();
  // Registering the same identifier again only updates the channel.
  engine::NotificationChannel channel;
  channel.id = ANDROID_NOTIFICATION_CHANNEL_ID;
  channel.name = CHANNEL_NAME;
  channel.description = CHANNEL_DESCRIPTION;
  channel.importance = engine::NotificationImportance::Default;
  channel.lockScreenVisibility = engine::LockScreenVisibility::Public;
  service.RegisterChannel(channel);
  if (service.LaunchNotification()) {
    // Set before the event goes out, so a listener that calls OpenedFromPush() already reads true.
    openedFromPush = true;
    onOpenedFromPush.Invoke();
  }
}

void PushNotificationsController::ScheduleNotificationAndroid(const std::string& title, const std::string& text,
                                                              engine::DateTime fireTime) {
  engine::LocalNotifications& service = engine::Devices::LocalNotifications();
  // Has to come before Schedule: in the other order the new reminder would be cancelled along with
  // the old.
  service.CancelAll();
  engine::LocalNotification notification;
  notification.channelId = ANDROID_NOTIFICATION_CHANNEL_ID;
  notification.title = title;
  notification.text = text;
  notification.largeIcon = LARGE_ICON;
  notification.fireTime = fireTime;
  notification.autoCancel = true;
  notification.bigTextStyle = true;
  service.Schedule(notification);  // fire and forget, as on the phone
}

void PushNotificationsController::ScheduleNotificationIOS(const std::string&, const std::string&, double) {}

}  // namespace quimbly
