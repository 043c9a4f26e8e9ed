#include "platform/device/DesktopNotifications.h"

#include <algorithm>
#include <string>

#include "platform/core/Log.h"

namespace engine {

void DesktopNotifications::RegisterChannel(const NotificationChannel& channel) {
  if (channel.id.empty()) {
    Log::Error("Notifications: a channel needs an identifier; \"" + channel.name + "\" not registered");
    return;
  }
  auto it = std::find_if(channels_.begin(), channels_.end(),
                         [&](const NotificationChannel& c) { return c.id == channel.id; });
  if (it != channels_.end())
    *it = channel;
  else
    channels_.push_back(channel);
  Log::Debug("Notifications: channel \"" + channel.id + "\" (" + channel.name + ") registered");
}

int DesktopNotifications::Schedule(const LocalNotification& notification) {
  const bool known = std::any_of(channels_.begin(), channels_.end(),
                                 [&](const NotificationChannel& c) { return c.id == notification.channelId; });
  if (!known) {
    // As on the phone: a notification on a channel nobody registered is never shown.
    Log::Error("Notifications: no channel \"" + notification.channelId + "\"; \"" + notification.title +
               "\" not scheduled");
    return 0;
  }
  const int id = nextId_++;
  pending_.push_back(ScheduledNotification{id, notification});
  Log::Info("Notifications: #" + std::to_string(id) + " \"" + notification.title + "\" scheduled for " +
            notification.fireTime.ToString());
  return id;
}

void DesktopNotifications::CancelAll() {
  if (!pending_.empty()) Log::Info("Notifications: " + std::to_string(pending_.size()) + " cancelled");
  pending_.clear();
}

}  // namespace engine
