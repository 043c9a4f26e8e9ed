// The desktop's notifications: kept in the data folder across restarts, shown when due (through
// notify-send when the desktop has it), and reported as the launch when the program says it was
// opened from the last one shown.
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "DeviceFixture.h"
#include "platform/core/Clock.h"
#include "platform/device/DesktopNotifications.h"

namespace engine::test {
namespace {

// Due at 09:00 on the given day of March. The test clock starts on March 3 at 20:00, so day 3 is
// already past and day 4 is 13 hours away.
LocalNotification Reminder(const std::string& title, int day) {
  LocalNotification n;
  n.channelId = "main";
  n.title = title;
  n.text = "Come back";
  n.largeIcon = "icon_large";
  n.fireTime = DateTime::FromParts(2026, 3, day, 9);
  n.bigTextStyle = true;
  return n;
}

class DesktopNotificationsTest : public DeviceTest {
 protected:
  DesktopNotificationsTest() { LocalClock::Install(&clock); }
  // The clock is a member of this fixture, so it has to be uninstalled before it is destroyed.
  ~DesktopNotificationsTest() override { LocalClock::Install(nullptr); }

  // A start of the program: the channel is registered again, shows are recorded.
  std::unique_ptr<DesktopNotifications> Start() {
    // Each start is a new object over the same data folder, so what it knows of earlier ones comes
    // from the disk. Earlier objects may still be alive.
    auto n = std::make_unique<DesktopNotifications>();
    n->RegisterChannel({"main", "Default Channel", "Generic notifications"});
    // Returning true reports the notification as shown. The titles from every start in a test end
    // up in the same list.
    n->SetPresenter([this](const LocalNotification& shown) {
      this->shown.push_back(shown.title);
      return true;
    });
    return n;
  }

  TestClock clock{DateTime::FromParts(2026, 3, 3, 20)};
  std::vector<std::string> shown;
};

TEST_F(DesktopNotificationsTest, ScheduledOnesSurviveARestartUntilCancelled) {
  auto first = Start();
  const int a = first->Schedule(Reminder("Gift", 4));
  const int b = first->Schedule(Reminder("Later", 5));
  EXPECT_TRUE(std::filesystem::exists(dataDir / DesktopNotifications::FILE_NAME));

  // The first object has not been destroyed, so scheduling alone must have written the file.
  auto second = Start();
  ASSERT_EQ(second->pending().size(), 2u);
  EXPECT_EQ(second->pending()[0].id, a);
  EXPECT_EQ(second->pending()[1].notification.title, "Later");
  EXPECT_EQ(second->pending()[1].notification.fireTime, DateTime::FromParts(2026, 3, 5, 9));
  EXPECT_TRUE(second->pending()[1].notification.bigTextStyle);
  // The id counter has to survive the restart as well, or a new id could equal one handed out
  // before.
  EXPECT_GT(second->Schedule(Reminder("New", 6)), b) << "ids are never reused";

  second->CancelAll();
  // A further start reads the file again, which shows that cancelling reached the disk and not
  // only the memory.
  EXPECT_TRUE(Start()->pending().empty());
}

TEST_F(DesktopNotificationsTest, ADueOneIsShownOnceAndTheNextStartCanBeOpenedFromIt) {
  auto running = Start();
  const int id = running->Schedule(Reminder("Gift", 4));
  EXPECT_EQ(running->DeliverDue(), 0) << "not yet";
  // Exactly the fire time, so a notification is due from that very moment and not only after it.
  clock.Set(DateTime::FromParts(2026, 3, 4, 9));
  for (int frame = 0; frame < 60; ++frame) running->Poll();  // the clock is read about once a second
  EXPECT_EQ(shown, (std::vector<std::string>{"Gift"}));
  EXPECT_TRUE(running->pending().empty());
  EXPECT_EQ(running->DeliverDue(), 0) << "shown once";

  // A normal start does not use up the last shown notification: the start after it can still be
  // opened from it.
  EXPECT_FALSE(Start()->LaunchNotification()) << "a normal start";
  auto tapped = Start();
  // This call sets the launch notification and uses up the record in the data folder, which is why
  // the next start gets false.
  ASSERT_TRUE(tapped->OpenedFromLastShown());
  ASSERT_TRUE(tapped->LaunchNotification());
  EXPECT_EQ(tapped->LaunchNotification()->id, id);
  auto again = Start();
  EXPECT_FALSE(again->OpenedFromLastShown()) << "one tap opens the program once";
  EXPECT_FALSE(again->LaunchNotification());
  EXPECT_TRUE(Logged("no notification was shown"));
}

TEST_F(DesktopNotificationsTest, WithoutANotificationServiceTheTextIsLogged) {
  auto n = Start();
  // An empty presenter leaves nothing to show with; the delivery still counts as one, and the text
  // goes to the log.
  n->SetPresenter({});
  n->Schedule(Reminder("Gift", 3));
  EXPECT_EQ(n->DeliverDue(), 1);
  EXPECT_TRUE(Logged("\"Gift\": Come back"));
}

TEST_F(DesktopNotificationsTest, ABrokenFileStartsWithNoneScheduled) {
  // The temporary stream is closed at the end of the statement, so the file is complete before the
  // next start reads it.
  std::ofstream(dataDir / DesktopNotifications::FILE_NAME) << "{ not json";
  EXPECT_TRUE(Start()->pending().empty());
  EXPECT_TRUE(Logged("cannot be read"));
  // This file is valid JSON with one bad entry, whose title is a number. Only that entry is
  // dropped and the one after it is kept.
  std::ofstream(dataDir / DesktopNotifications::FILE_NAME)
      << R"({"nextId": 4, "pending": [{"id": 3, "title": 7}, {"id": 2, "channelId": "main", "title": "Ok",
            "text": "t", "largeIcon": "", "fireTicks": 5}]})";
  auto n = Start();
  ASSERT_EQ(n->pending().size(), 1u);
  EXPECT_EQ(n->pending()[0].notification.title, "Ok");
  EXPECT_TRUE(Logged("is broken; dropped"));
}

// The title and the text reach notify-send as they are, whatever they hold: no shell ever sees
// them, and one that starts with a dash is not taken for an option.
TEST_F(DesktopNotificationsTest, NotifySendGetsTheTitleAndTextAsPlainArguments) {
  const std::filesystem::path bin = dataDir / "bin";
  std::filesystem::create_directories(bin);
  const std::filesystem::path args = dataDir / "args.txt";
  const std::filesystem::path script = bin / "notify-send";
  {
    // The inner scope closes the script before it is run, because Linux refuses to execute a file
    // that is still open for writing.
    std::ofstream out(script);
    out << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" << args.string() << ".part\"\nmv \""
        << args.string() << ".part\" \"" << args.string() << "\"\n";
  }
  ::chmod(script.c_str(), 0755);
  const char* oldPath = std::getenv("PATH");
  // A copy is needed, because setenv may invalidate the pointer that getenv returned.
  const std::string saved = oldPath ? oldPath : "";
  ::setenv("PATH", (bin.string() + ":/usr/bin:/bin").c_str(), 1);

  // A leading dash, a command substitution, backticks, quotes and a pipe: each would change the
  // outcome if a shell or the option parser read it.
  LocalNotification n = Reminder("-v $(touch pwned); `id`", 3);
  n.text = "it's \"ready\" | rm -rf ~";
  // The result is kept until PATH is restored, since a failing ASSERT leaves the test at once.
  const bool started = ShowWithNotifySend(n);
  ::setenv("PATH", saved.c_str(), 1);
  ASSERT_TRUE(started);
  // The script runs as a process of its own, so its output is awaited for up to about two seconds.
  for (int i = 0; i < 200 && !std::filesystem::exists(args); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::ifstream in(args);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  // The -- ends the options, so the title after it is plain text even with its dash.
  EXPECT_EQ(lines, (std::vector<std::string>{"--", "-v $(touch pwned); `id`", "it's \"ready\" | rm -rf ~"}));
  EXPECT_FALSE(std::filesystem::exists("pwned"));
}

TEST_F(DesktopNotificationsTest, NoNotifySendOnThePathIsNotAShow) {
  const char* oldPath = std::getenv("PATH");
  const std::string saved = oldPath ? oldPath : "";
  ::setenv("PATH", dataDir.c_str(), 1);
  // The data folder is the whole PATH and holds no such program. The check is non-fatal, so the
  // line that restores PATH runs either way.
  EXPECT_FALSE(ShowWithNotifySend(Reminder("Gift", 3)));
  ::setenv("PATH", saved.c_str(), 1);
}

}  // namespace
}  // namespace engine::test
