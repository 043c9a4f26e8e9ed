/*
 * Keeps scheduled notifications in a JSON file and shows them when due, through notify-send or
 * else as a log line. The constructor loads the file, and later changes to the pending list or the
 * last shown notification write it whole again, so a restart carries on from there. Channels are
 * held in memory only and must be registered in each run before Schedule accepts them. Poll is
 * cheap enough for each frame and now and then runs DeliverDue, whose last delivery
 * OpenedFromLastShown can turn into the launch notification.
 */
#include "platform/device/DesktopNotifications.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <system_error>

#include <nlohmann/json.hpp>

#include "platform/core/DataFolder.h"
#include "platform/core/Files.h"
#include "platform/core/Log.h"

extern char** environ;

namespace engine {

namespace {

// Polls are per frame; the clock is read about once a second.
constexpr int POLL_EVERY = 60;
constexpr std::size_t MAX_TEXT = 4096;  // what a notification shows at most; longer text is not ours

// The keys must match those FromJson looks up. The time is stored as whole ticks, so it comes back
// exactly.
nlohmann::json ToJson(const ScheduledNotification& s) {
  const LocalNotification& n = s.notification;
  return {{"id", s.id},           {"channelId", n.channelId},   {"title", n.title},
          {"text", n.text},       {"largeIcon", n.largeIcon},   {"fireTicks", n.fireTime.ticks},
          {"autoCancel", n.autoCancel}, {"bigTextStyle", n.bigTextStyle}};
}

// The id, the ticks and the four texts are required; the two flags fall back to true and false
// when absent. On false `out` may be partly filled, so callers discard it.
bool FromJson(const nlohmann::json& j, ScheduledNotification& out) {
  if (!j.is_object()) return false;
  const auto text = [&](const char* key, std::string& field) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_string() || it->get_ref<const std::string&>().size() > MAX_TEXT) return false;
    field = it->get<std::string>();
    return true;
  };
  auto id = j.find("id");
  auto ticks = j.find("fireTicks");
  if (id == j.end() || !id->is_number_integer() || ticks == j.end() || !ticks->is_number_integer()) return false;
  out.id = id->get<int>();
  out.notification.fireTime.ticks = ticks->get<std::int64_t>();
  out.notification.autoCancel = j.value("autoCancel", true);
  out.notification.bigTextStyle = j.value("bigTextStyle", false);
  return text("channelId", out.notification.channelId) && text("title", out.notification.title) &&
         text("text", out.notification.text) && text("largeIcon", out.notification.largeIcon);
}

// Tries the PATH folders in order and returns the first executable match, or an empty path. With
// "/usr/bin::/bin" it tries /usr/bin, skips the empty part between the colons, then tries /bin.
std::filesystem::path FindOnPath(const char* program) {
  const char* path = std::getenv("PATH");
  if (!path) return {};
  std::string all(path);
  std::size_t start = 0;
  while (start <= all.size()) {
    std::size_t end = all.find(':', start);
    if (end == std::string::npos) end = all.size();
    if (end > start) {
      std::filesystem::path candidate = std::filesystem::path(all.substr(start, end - start)) / program;
      if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    start = end + 1;
  }
  return {};
}

// notify-send exits by itself; its children are collected later so none is left behind.
std::vector<pid_t>& Children() {
  static std::vector<pid_t> children;
  return children;
}

// waitpid gives 0 only while the child still runs. A collected child gives its pid and an error
// gives -1, and both leave the list. Without this, exited children would remain as zombies.
void ReapChildren() {
  auto& children = Children();
  children.erase(std::remove_if(children.begin(), children.end(),
                                [](pid_t pid) { return ::waitpid(pid, nullptr, WNOHANG) != 0; }),
                 children.end());
}

}  // namespace

// True means the program was started, not that the notification appeared: nothing waits for its
// exit, so the caller is not held up.
bool ShowWithNotifySend(const LocalNotification& notification) {
  const std::filesystem::path program = FindOnPath("notify-send");  // looked up each time: shows are rare
  if (program.empty()) return false;
  ReapChildren();
  // Arguments go to the program as they are: "--" ends its options, so a title starting with
  // a dash is still a title.
  std::string name = "notify-send";
  std::string endOfOptions = "--";
  std::string title = notification.title;
  std::string text = notification.text;
  // argv needs writable char pointers, hence the local copies above; they have to live until
  // posix_spawn returns.
  char* argv[] = {name.data(), endOfOptions.data(), title.data(), text.data(), nullptr};
  pid_t pid = 0;
  if (::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) return false;
  Children().push_back(pid);
  return true;
}

DesktopNotifications::DesktopNotifications() : DesktopNotifications(DataFolder::Path() / FILE_NAME) {}

DesktopNotifications::DesktopNotifications(std::filesystem::path file)
    : file_(std::move(file)), presenter_(ShowWithNotifySend) {
  Load();
}

void DesktopNotifications::Load() {
  std::error_code ec;
  if (!std::filesystem::exists(file_, ec)) return;
  std::string error;
  const auto bytes = ReadSmallFile(file_, MAX_SMALL_FILE_SIZE, &error);
  // Parsing with exceptions off turns broken JSON into a discarded value, which is no object, so
  // it ends in the same warning as an unreadable file.
  const nlohmann::json root =
      bytes ? nlohmann::json::parse(bytes->begin(), bytes->end(), nullptr, false) : nlohmann::json();
  if (!root.is_object()) {
    Log::Warning("Notifications: \"" + file_.string() + "\" cannot be read; starting with none scheduled");
    return;
  }
  // Never below 1, which keeps 0 free as Schedule's answer for failure.
  nextId_ = std::max(1, root.value("nextId", 1));
  if (auto pending = root.find("pending"); pending != root.end() && pending->is_array()) {
    for (const nlohmann::json& j : *pending) {
      ScheduledNotification s;
      if (FromJson(j, s))
        pending_.push_back(std::move(s));
      else
        Log::Warning("Notifications: a scheduled notification in \"" + file_.string() + "\" is broken; dropped");
    }
  }
  if (auto shown = root.find("lastShown"); shown != root.end()) {
    ScheduledNotification s;
    if (FromJson(*shown, s)) lastShown_ = std::move(s);
  }
  // Guards against a saved counter that lags behind: with nextId 3 and a pending id 7, the next id
  // is 8, so no pending id is given out twice.
  for (const ScheduledNotification& s : pending_) nextId_ = std::max(nextId_, s.id + 1);
}

void DesktopNotifications::Save() const {
  nlohmann::json pending = nlohmann::json::array();
  for (const ScheduledNotification& s : pending_) pending.push_back(ToJson(s));
  nlohmann::json root{{"nextId", nextId_}, {"pending", std::move(pending)}};
  if (lastShown_) root["lastShown"] = ToJson(*lastShown_);
  const std::string text = root.dump(2);
  std::string error;
  // A failed write is only logged; the lists in memory stay as they are, and the next Save writes
  // them in full.
  if (!WriteFileAtomic(file_, text.data(), text.size(), &error))
    Log::Error("Notifications: cannot write \"" + file_.string() + "\": " + error);
}

void DesktopNotifications::RegisterChannel(const NotificationChannel& channel) {
  if (channel.id.empty()) {
    Log::Error("Notifications: a channel needs an identifier; \"" + channel.name + "\" not registered");
    return;
  }
  // Registering an id again replaces the channel, so ids stay unique in the list.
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
  // Saved at once, so the notification survives even if the game ends abruptly.
  Save();
  Log::Info("Notifications: #" + std::to_string(id) + " \"" + notification.title + "\" scheduled for " +
            notification.fireTime.ToString());
  return id;
}

void DesktopNotifications::CancelAll() {
  if (!pending_.empty()) Log::Info("Notifications: " + std::to_string(pending_.size()) + " cancelled");
  const bool had = !pending_.empty();
  pending_.clear();
  if (had) Save();
}

void DesktopNotifications::Poll() {
  // The countdown runs only while something is pending. After a check it is set to 60, so the 60th
  // such call reaches 0 and checks again.
  if (pending_.empty() || --pollCountdown_ > 0) return;
  pollCountdown_ = POLL_EVERY;
  DeliverDue();
}

// Delivers everything whose time is now or past, including what fell due while the game was not
// running, and returns how many.
int DesktopNotifications::DeliverDue() {
  const DateTime now = LocalClock::Current().Now();
  int delivered = 0;
  for (auto it = pending_.begin(); it != pending_.end();) {
    if (it->notification.fireTime > now) {
      ++it;
      continue;
    }
    const LocalNotification& n = it->notification;
    // Shown or merely logged, the notification counts as delivered and is not tried again.
    if (presenter_ && presenter_(n))
      Log::Info("Notifications: #" + std::to_string(it->id) + " \"" + n.title + "\" shown");
    else
      Log::Info("Notifications: #" + std::to_string(it->id) + " \"" + n.title + "\": " + n.text);
    // Copied before the erase, which also ends the life of `n`. When several are due, the last in
    // scheduling order stays here, whatever their fire times.
    lastShown_ = *it;
    it = pending_.erase(it);
    ++delivered;
  }
  // One write covers the whole round.
  if (delivered > 0) Save();
  return delivered;
}

bool DesktopNotifications::OpenedFromLastShown() {
  if (!lastShown_) {
    Log::Warning("Notifications: no notification was shown; a normal start");
    return false;
  }
  // Moving it out means one shown notification explains one launch: a second call returns false
  // until another is delivered, and the Save makes that hold after a restart.
  launch_ = lastShown_;
  lastShown_.reset();
  Save();
  Log::Info("Notifications: opened from #" + std::to_string(launch_->id));
  return true;
}

}  // namespace engine
