// The game's notifications over the fake device: the channel at start, the one pending reminder,
// the launch from a tap; the consent popup's answers, and how it looks.
#include <filesystem>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ServicesTestScene.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Image.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/Button.h"
#include "services/EnableNotificationsScreen.h"
#include "services/EnableNotificationsScreenBuilder.h"
#include "services/PushNotificationsController.h"
#include "common/Screenshots.h"

namespace quimbly::test {
namespace {

using ::testing::ElementsAre;

// Adds a started notifications controller to the services scene, with a counter on its event. A
// test that needs a launch notification has to set it before StartController, since the launch is
// looked up while the controller starts.
class NotificationsTest : public ServicesTestScene {
 protected:
  PushNotificationsController* StartController() {
    auto* push = scene.CreateGameObject("Push")->AddComponent<PushNotificationsController>();
    push->gameObject().name = "PushNotificationsController";
    opened = 0;
    // The listener goes in before the first frame, so an event raised during the controller's
    // start is counted too. The event is a static member, reached through the class and not
    // through this controller.
    PushNotificationsController::onOpenedFromPush.AddListener([this] { ++opened; }, &push->gameObject());
    Step();
    return push;
  }
  int opened = 0;
};

TEST_F(NotificationsTest, StartRegistersTheChannelAndANormalLaunchIsNoPush) {
  PushNotificationsController* push = StartController();
  ASSERT_EQ(devices.notifications->channels.size(), 1u);
  const engine::NotificationChannel& channel = devices.notifications->channels[0];
  EXPECT_EQ(channel.id, "android_notification");
  EXPECT_EQ(channel.name, "Default Channel");
  EXPECT_EQ(channel.description, "Generic notifications");
  EXPECT_EQ(channel.importance, engine::NotificationImportance::Default);
  EXPECT_EQ(channel.lockScreenVisibility, engine::LockScreenVisibility::Public);
  EXPECT_EQ(opened, 0);
  EXPECT_FALSE(push->OpenedFromPush());
}

TEST_F(NotificationsTest, ALaunchFromTheReminderIsReportedOnce) {
  // Stands for a tap on the reminder that launched the game.
  devices.notifications->launch = engine::ScheduledNotification{3, {}};
  PushNotificationsController* push = StartController();
  // Five more frames give a repeated report the chance to show up as a count above one.
  Step(5);
  EXPECT_EQ(opened, 1);
  EXPECT_TRUE(push->OpenedFromPush());
}

TEST_F(NotificationsTest, SchedulingReplacesWhatWasScheduledBefore) {
  PushNotificationsController* push = StartController();
  const engine::DateTime first = engine::DateTime::FromParts(2026, 3, 4, 9);
  push->ScheduleNotificationAndroid("Hello", "First", first);
  // One day after the first, so the two entries in the call list differ in their date: 2026-03-04
  // and 2026-03-05.
  push->ScheduleNotificationAndroid("Hello", "Second", first.AddDays(1));
  // Has to leave no trace on this device: one reminder stays pending, and the call list ends with
  // the second Android one.
  push->ScheduleNotificationIOS("Hello", "Ignored", 60.0);
  ASSERT_EQ(devices.notifications->pending.size(), 1u);
  const engine::LocalNotification& n = devices.notifications->pending[0].notification;
  EXPECT_EQ(n.text, "Second");
  EXPECT_EQ(n.channelId, "android_notification");
  EXPECT_EQ(n.largeIcon, "icon_large");
  EXPECT_TRUE(n.autoCancel);
  EXPECT_TRUE(n.bigTextStyle);
  // Each Schedule comes straight after its own CancelAll, and that order keeps a single reminder
  // pending. Cancelling afterwards would remove the new one as well.
  EXPECT_THAT(devices.notifications->calls,
              ElementsAre("RegisterChannel android_notification", "LaunchNotification", "CancelAll",
                          "Schedule Hello at 2026-03-04 09:00:00", "CancelAll",
                          "Schedule Hello at 2026-03-05 09:00:00"));
}

TEST_F(NotificationsTest, TheConsentPopupAnswers) {
  EnableNotificationsScreen* screen = BuildEnableNotificationsScreen(scene);
  int yes = 0, granted = 0;
  EnableNotificationsScreen::onPushYes.AddListener([&] { ++yes; }, &screen->gameObject());

  screen->Open([&] { ++granted; });
  ASSERT_TRUE(screen->gameObject().activeSelf());
  // No closes the popup within the call, with no frame in between. The three frames after it would
  // bring out an answer that was merely delayed.
  screen->OnNoClick();
  EXPECT_FALSE(screen->gameObject().activeSelf());
  Step(3);
  // Neither count can be negative, so a sum of zero proves both are zero.
  EXPECT_EQ(granted + yes, 0) << "no grants nothing";

  screen->Open([&] { ++granted; });
  screen->OnYesClick();
  screen->OnYesClick();  // a second tap while asking
  EXPECT_TRUE(screen->gameObject().activeSelf()) << "granted only on the next frame";
  Step(3);
  // One grant from two taps shows that the second was ignored. The event count stays at zero
  // because the callback took the answer.
  EXPECT_EQ(granted, 1);
  EXPECT_EQ(yes, 0);
  EXPECT_FALSE(screen->gameObject().activeSelf());

  // Opened with an empty callback, the popup must also have let go of the earlier one: granted
  // stays at 1 below.
  screen->Open({});
  screen->OnYesClick();
  Step(3);
  EXPECT_EQ(yes, 1) << "without a callback the event is raised";
  EXPECT_EQ(granted, 1);
}

TEST(EnableNotificationsScreenshot, LooksFinishedOnAPhoneScreen) {
  engine::Scene scene;
  auto device = DrawPhoneScreen(scene);
  ASSERT_TRUE(device);

  EnableNotificationsScreen* screen = BuildEnableNotificationsScreen(scene);
  screen->Open({});
  for (int i = 0; i < 5; ++i) scene.Tick(1.0f / 60.0f);

  const engine::Image image = device->ReadContent();
  SaveScreenshot(image, "", "enable_notifications.png");
  // The two answers side by side under the text: green "yes" on the right, greyed "no" left.
  const glm::vec4 yes = image.Pixel(270 + 95, 480 - 20 + 131);
  // Measured from the picture's centre at (270, 480): "yes" is read at (365, 591) and "no" at
  // (175, 591), the same distance to either side.
  const glm::vec4 no = image.Pixel(270 - 95, 480 - 20 + 131);
  EXPECT_GT(yes.g, yes.r + 0.2f);
  // Compares how far green exceeds red on both buttons, so the greyed one may keep a tint as long
  // as it is weaker.
  EXPECT_LT(no.g - no.r, yes.g - yes.r);
}

}  // namespace
}  // namespace quimbly::test
