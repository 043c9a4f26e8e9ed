#pragma once
// Desktop notifications. The scheduled ones are kept in a file of the data folder, so they
// survive a restart as they would on a phone. A due one (checked in Poll) is shown through the
// desktop's notification service when `notify-send` is on the PATH, and logged otherwise. A
// desktop notification cannot start the program, so the program says it was opened from the
// last one shown (a command-line option): LaunchNotification then reports it, once.
#include <filesystem>
#include <functional>
#include <vector>

#include "platform/device/LocalNotifications.h"

namespace engine {

class DesktopNotifications final : public LocalNotifications {
 public:
  static constexpr const char* FILE_NAME = "notifications.json";
  // Shows one notification; false when it could not be shown.
  using Presenter = std::function<bool(const LocalNotification&)>;

  // The file of the data folder.
  DesktopNotifications();
  explicit DesktopNotifications(std::filesystem::path file);

  void RegisterChannel(const NotificationChannel& channel) override;
  int Schedule(const LocalNotification& notification) override;
  void CancelAll() override;
  std::optional<ScheduledNotification> LaunchNotification() const override { return launch_; }
  void Poll() override;

  // The program was opened from the last notification shown: it becomes the launch notification
  // (and is forgotten, so the next start is a normal one). False when none was shown.
  bool OpenedFromLastShown();
  void SetLaunchNotification(std::optional<ScheduledNotification> launch) { launch_ = std::move(launch); }
  // Replaces notify-send (tests; an empty presenter only logs, as headless runs do).
  void SetPresenter(Presenter presenter) { presenter_ = std::move(presenter); }
  // Delivers every notification whose time has come; how many.
  int DeliverDue();

  const std::vector<NotificationChannel>& channels() const { return channels_; }
  const std::vector<ScheduledNotification>& pending() const { return pending_; }
  const std::filesystem::path& file() const { return file_; }

 private:
  void Load();
  void Save() const;

  std::filesystem::path file_;
  std::vector<NotificationChannel> channels_;
  std::vector<ScheduledNotification> pending_;
  std::optional<ScheduledNotification> lastShown_;
  std::optional<ScheduledNotification> launch_;
  Presenter presenter_;
  int nextId_ = 1;
  int pollCountdown_ = 0;
};

// Runs `notify-send` from the PATH with the title and the text as plain arguments (no shell);
// false when there is none or it cannot start.
bool ShowWithNotifySend(const LocalNotification& notification);

}  // namespace engine
