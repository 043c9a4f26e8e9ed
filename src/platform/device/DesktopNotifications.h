#pragma once
// Desktop notifications: kept in memory for the life of the process and written to the log.
// Nothing is ever shown; the app may say that it was "launched from" a notification (a command
// line option) to exercise that path.
#include <vector>

#include "platform/device/LocalNotifications.h"

namespace engine {

class DesktopNotifications final : public LocalNotifications {
 public:
  void RegisterChannel(const NotificationChannel& channel) override;
  int Schedule(const LocalNotification& notification) override;
  void CancelAll() override;
  std::optional<ScheduledNotification> LaunchNotification() const override { return launch_; }

  void SetLaunchNotification(std::optional<ScheduledNotification> launch) { launch_ = std::move(launch); }
  const std::vector<NotificationChannel>& channels() const { return channels_; }
  const std::vector<ScheduledNotification>& pending() const { return pending_; }

 private:
  std::vector<NotificationChannel> channels_;
  std::vector<ScheduledNotification> pending_;
  std::optional<ScheduledNotification> launch_;
  int nextId_ = 1;
};

}  // namespace engine
