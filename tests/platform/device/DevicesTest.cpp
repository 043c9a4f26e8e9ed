/*
 * Covers the desktop devices, the recording fakes and the slots that hand them out. The desktop
 * devices are judged by what they leave behind: log lines, files in the test's data folder and
 * return values. The last two tests deal with the shared slots, which give out a desktop device
 * until the fakes are installed, and with the scene system that polls them. These slots belong to
 * the whole process, so the tests rely on the fixture to empty them afterwards.
 */
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "DeviceFixture.h"
#include "platform/core/Clock.h"
#include "platform/core/Scene.h"
#include "platform/device/BuiltInRewardedVideo.h"
#include "platform/device/CurlWebRequest.h"
#include "platform/device/DesktopAnalytics.h"
#include "platform/device/DesktopLinkOpener.h"
#include "platform/device/DesktopNotifications.h"
#include "platform/device/DesktopShareSheet.h"
#include "platform/device/DesktopVibrator.h"
#include "platform/device/DeviceFakes.h"
#include "platform/device/DeviceSystem.h"
#include "platform/device/SceneRegistry.h"

namespace engine::test {
namespace {

TEST_F(DeviceTest, VibratorPulses) {
  FakeVibrator fake;
  fake.Vibrate(30);
  fake.Vibrate(400);
  fake.Cancel();
  EXPECT_EQ(fake.pulses, (std::vector<long>{30, 400}));
  EXPECT_EQ(fake.cancels, 1);

  // The pulse is logged at debug level and would not show up at the usual info level, which the
  // fixture's destructor puts back.
  Log::SetLevel("debug");
  DesktopVibrator desktop;
  // A desktop has nothing that vibrates, yet a pulse is still accepted and only logged.
  EXPECT_FALSE(desktop.HasVibrator());
  desktop.Vibrate(75);
  EXPECT_TRUE(Logged("debug: Vibrator: pulse of 75 ms"));
}

LocalNotification Reminder(const std::string& channel, int day) {
  LocalNotification n;
  n.channelId = channel;
  n.title = "Gift";
  n.text = "Come back";
  n.largeIcon = "icon_large";
  n.fireTime = DateTime::FromParts(2026, 3, day, 9);
  n.bigTextStyle = true;
  return n;
}

TEST_F(DeviceTest, DesktopNotificationsScheduleOnRegisteredChannelsAndCancelAll) {
  DesktopNotifications n;
  // 0 is the answer for "not scheduled"; real ids are greater than 0, as checked further down.
  EXPECT_EQ(n.Schedule(Reminder("main", 4)), 0);  // no channel yet: not scheduled
  EXPECT_TRUE(Logged("error: Notifications: no channel \"main\""));
  EXPECT_TRUE(n.pending().empty());

  n.RegisterChannel({"main", "Default Channel", "Generic notifications"});
  // Registering an id again changes the channel in place, so the list does not grow.
  n.RegisterChannel({"main", "Renamed", "Generic notifications"});  // same id: updated
  ASSERT_EQ(n.channels().size(), 1u);
  EXPECT_EQ(n.channels()[0].name, "Renamed");
  EXPECT_EQ(n.channels()[0].lockScreenVisibility, LockScreenVisibility::Public);

  const int first = n.Schedule(Reminder("main", 4));
  const int second = n.Schedule(Reminder("main", 5));
  EXPECT_GT(first, 0);
  EXPECT_NE(first, second);
  ASSERT_EQ(n.pending().size(), 2u);
  EXPECT_EQ(n.pending()[1].notification.fireTime, DateTime::FromParts(2026, 3, 5, 9));
  EXPECT_TRUE(n.pending()[1].notification.autoCancel);
  n.CancelAll();
  EXPECT_TRUE(n.pending().empty());

  EXPECT_FALSE(n.LaunchNotification());
  // The pending list is empty by now, which shows that the launch notification is kept apart from
  // it.
  n.SetLaunchNotification(ScheduledNotification{first, Reminder("main", 4)});
  ASSERT_TRUE(n.LaunchNotification());
  EXPECT_EQ(n.LaunchNotification()->id, first);
}

TEST_F(DeviceTest, FakeNotificationsRecord) {
  FakeNotifications n;
  n.RegisterChannel({"main", "Default Channel", "Generic notifications"});
  // The fake counts the calls even when nothing is scheduled, so a test can tell that cancelling
  // took place.
  n.CancelAll();
  const int id = n.Schedule(Reminder("main", 4));
  EXPECT_EQ(n.cancelAllCalls, 1);
  ASSERT_EQ(n.pending.size(), 1u);
  EXPECT_EQ(n.pending[0].id, id);
  EXPECT_EQ(n.pending[0].notification.largeIcon, "icon_large");
  EXPECT_EQ(n.channels.size(), 1u);
}

TEST_F(DeviceTest, DesktopShareNeedsTheAttachedFile) {
  DesktopShareSheet share;
  const auto picture = dataDir / "Looks" / "ShareLook.png";
  // The picture has not been written yet: sharing fails, and the error names the file so that the
  // cause can be found.
  engine::Result<void> missing = share.Share({"Title", "Text", picture});
  EXPECT_FALSE(missing.ok);
  EXPECT_NE(missing.error.find("ShareLook.png"), std::string::npos);

  std::filesystem::create_directories(picture.parent_path());
  // The stream is a temporary and closes at the end of the statement, so the picture is on disk
  // before it is shared.
  std::ofstream(picture) << "picture";
  EXPECT_TRUE(share.Share({"Title", "Text", picture}).ok);
  // An empty path means that there is no attachment, and so no file to look for.
  EXPECT_TRUE(share.Share({"Title", "Only text", {}}).ok);
  EXPECT_TRUE(Logged("Share sheet: \"Title\" / \"Only text\""));
}

TEST_F(DeviceTest, DesktopShareKeepsThePictureAndTextInThePostcardsFolder) {
  DesktopShareSheet share;
  const auto picture = dataDir / "Looks" / "ShareLook.png";
  // The picture keeps its own file name in the folder, and the text lies beside it under the same
  // name with .txt.
  const auto kept = dataDir / DesktopShareSheet::FOLDER / "ShareLook.png";
  const auto text = dataDir / DesktopShareSheet::FOLDER / "ShareLook.txt";
  auto read = [](const std::filesystem::path& p) {
    std::ifstream in(p);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  std::filesystem::create_directories(picture.parent_path());
  // Sharing again replaces what the first share left.
  for (const char* content : {"first look", "second look"}) {
    SCOPED_TRACE(content);
    std::ofstream(picture) << content;
    ASSERT_TRUE(share.Share({"Check", std::string("Text of the ") + content, picture}).ok);
    // Had the second share been appended, the file would now hold "first looksecond look".
    EXPECT_EQ(read(kept), content);
    // The title has the first line and the text follows, each ended by a line break: "Check", then
    // "Text of the first look".
    EXPECT_EQ(read(text), std::string("Check\nText of the ") + content + "\n");
  }
  EXPECT_TRUE(Logged("kept in " + (dataDir / DesktopShareSheet::FOLDER).string() + " with ShareLook.png"));
}

TEST_F(DeviceTest, OnlyWebLinksAreOpened) {
  struct Case {
    const char* url;
    bool web;
  };
  // The scheme alone is not enough: an https link with a blank or a line break in it is refused,
  // and so is an empty one.
  const Case cases[] = {
      {"https://play.google.com/store/apps/details?id=x&pid=share_look", true},
      {"http://example.com/", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"https://example.com/a b", false},
      {"https://example.com/\n--flag", false},
      {"", false},
  };
  DesktopLinkOpener links;  // no display in tests: logged, never opened
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(IsWebUrl(c.url), c.web);
    // For a web link Open returns true even though it is only logged here, so the result tells
    // whether the link was accepted.
    EXPECT_EQ(links.Open(c.url), c.web);
  }
  EXPECT_TRUE(Logged("Links: would open http://example.com/"));
  EXPECT_TRUE(Logged("error: Links: refused to open \"file:///etc/passwd\""));
}

// Starting an SDK is noted in the file with its public settings; a developer key given with it
// reaches neither the file nor the log.
TEST_F(DeviceTest, DesktopAnalyticsNotesStartUpsWithoutTheKey) {
  // At debug level the log holds the most it can, so the search for the key covers the debug lines
  // as well.
  Log::SetLevel("debug");
  DesktopAnalytics analytics("");
  analytics.StartUp({"attribution", "init", {{"appId", std::string("com.quimbly.game")}}, "abcdefghijKLMNOPQRST12"});
  analytics.StartUp({"gameAnalytics", "initialize", {}, {}});
  Log::SetLevel("info");
  // The analytics object is still alive, so each line has to be in the file as soon as its call
  // returns.
  std::ifstream in(dataDir / "analytics.jsonl");
  std::stringstream text;
  text << in.rdbuf();
  // The raw text is searched before it is parsed, so the key would be found under whatever field
  // it was written.
  EXPECT_EQ(text.str().find("abcdefghijKLMNOPQRST12"), std::string::npos);
  for (const std::string& line : log) EXPECT_EQ(line.find("abcdefghijKLMNOPQRST12"), std::string::npos) << line;
  std::istringstream lines(text.str());
  std::string first, second;
  std::getline(lines, first);
  std::getline(lines, second);
  const auto a = nlohmann::ordered_json::parse(first, nullptr, false);
  const auto b = nlohmann::ordered_json::parse(second, nullptr, false);
  ASSERT_FALSE(a.is_discarded() || b.is_discarded()) << text.str();
  EXPECT_EQ(a["kind"], "startUp");
  EXPECT_EQ(a["name"], "init");
  EXPECT_EQ(a["parameters"]["appId"], "com.quimbly.game");
  // That a key was given is all that is recorded; the second start has none, and there the field
  // is absent.
  EXPECT_EQ(a["parameters"]["developerKeyGiven"], "yes");
  EXPECT_EQ(b["sink"], "gameAnalytics");
  EXPECT_FALSE(b["parameters"].contains("developerKeyGiven"));
}

TEST_F(DeviceTest, DesktopAnalyticsAppendsOneJsonLinePerEvent) {
  TestClock clock(DateTime::FromParts(2026, 3, 3, 20));
  // With the clock fixed, the time in the file can be compared as an exact text.
  LocalClock::Install(&clock);
  DesktopAnalytics analytics("");  // no uploads
  // The byte 0xff never occurs in valid UTF-8, and nlohmann::json throws by default when it writes
  // such a text. The integer is typed so that it goes out as a number.
  analytics.Send({"engine", "customEvent", "Exit after death", {{"Level", std::int64_t{7}}, {"Name", std::string("a\xff")}}});
  analytics.Send({"gameAnalytics", "designEvent", "Opened Shop", {}});
  // The installed clock is a local variable and must not stay in use after this test.
  LocalClock::Install(nullptr);

  std::ifstream in(dataDir / "analytics.jsonl");
  std::vector<nlohmann::ordered_json> lines;
  for (std::string line; std::getline(in, line);) {
    auto j = nlohmann::ordered_json::parse(line, nullptr, false);
    ASSERT_FALSE(j.is_discarded()) << line;
    lines.push_back(j);
  }
  // Two events make exactly two lines, and the check is fatal because both are indexed below.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["time"], "2026-03-03 20:00:00");
  EXPECT_EQ(lines[0]["sink"], "engine");
  EXPECT_EQ(lines[0]["kind"], "customEvent");
  EXPECT_EQ(lines[0]["name"], "Exit after death");
  EXPECT_EQ(lines[0]["parameters"]["Level"], 7);  // a number, not a text
  EXPECT_EQ(lines[0]["parameters"].begin().key(), "Level");  // the order given
  EXPECT_TRUE(lines[0]["parameters"]["Name"].is_string());  // broken UTF-8 replaced, not fatal
  EXPECT_EQ(lines[1]["name"], "Opened Shop");
  EXPECT_EQ(lines[1]["kind"], "designEvent");
  EXPECT_TRUE(lines[1]["parameters"].empty());
}

TEST_F(DeviceTest, EmptySlotsGetTheDesktopDevices) {
  // The slots are empty at this point, and asking for a device fills its slot. The cast works on
  // the address because the pointer form gives null for another type, where the reference form
  // would throw.
  EXPECT_NE(dynamic_cast<DesktopVibrator*>(&Devices::Vibrator()), nullptr);
  EXPECT_NE(dynamic_cast<DesktopNotifications*>(&Devices::LocalNotifications()), nullptr);
  EXPECT_NE(dynamic_cast<DesktopShareSheet*>(&Devices::ShareSheet()), nullptr);
  EXPECT_NE(dynamic_cast<DesktopLinkOpener*>(&Devices::LinkOpener()), nullptr);
  EXPECT_NE(dynamic_cast<CurlWebRequest*>(&Devices::WebRequest()), nullptr);
  EXPECT_NE(dynamic_cast<DesktopAnalytics*>(&Devices::AnalyticsSink()), nullptr);
  EXPECT_NE(dynamic_cast<SceneRegistry*>(&Devices::SceneLoader()), nullptr);
  // The player reads the game's settings file.
  auto* ads = dynamic_cast<BuiltInRewardedVideo*>(&Devices::RewardedVideoSdk());
  // Fatal, because the settings are read through this pointer next.
  ASSERT_NE(ads, nullptr);
  EXPECT_FALSE(ads->settings().sdkKey.empty());
  EXPECT_FALSE(ads->settings().rewardedAdUnitId.empty());

  // Installing replaces the desktop devices that the lines above put into the slots. The returned
  // pointers lead to the very objects in the slots, so a test can call through Devices and read
  // the recording here.
  const FakeDevices fakes = InstallFakeDevices();
  EXPECT_EQ(&Devices::Vibrator(), fakes.vibrator);
  EXPECT_EQ(&Devices::RewardedVideoSdk(), fakes.ads);
  EXPECT_EQ(&Devices::SceneLoader(), fakes.scenes);
  Devices::Vibrator().Vibrate(150);
  EXPECT_EQ(fakes.vibrator->pulses, std::vector<long>{150});
}

TEST_F(DeviceTest, OnlyTheActiveScenePollsTheDevices) {
  const FakeDevices fakes = InstallFakeDevices();
  // The order of creation matters: the scene made last becomes the active one, so the background
  // scene has to come first.
  Scene background;
  DeviceSystem::For(background);
  Scene played;  // the newest scene is the active one
  DeviceSystem::For(played);
  // Asking again for the same scene returns the system it already has.
  EXPECT_EQ(DeviceSystem::For(played), played.GetSystem<DeviceSystem>());  // one per scene

  // The request does not finish by itself; it waits for a poll, which makes it a probe for which
  // scene does the polling.
  auto op = Devices::WebRequest().Get("https://check.example/", 2.0f);
  // If the background scene polled too, the request would be done after this tick.
  background.Tick(0.02f);
  EXPECT_FALSE(op->isDone());
  played.Tick(0.02f);
  EXPECT_TRUE(op->isDone());
  // The ticks only moved the request along; neither of them sent it again.
  EXPECT_EQ(fakes.web->requests.size(), 1u);
}

}  // namespace
}  // namespace engine::test
