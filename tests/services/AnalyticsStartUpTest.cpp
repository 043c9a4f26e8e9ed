// The analytics SDKs are started by small objects of the main scene: the app-analytics check,
// the social SDK with its activations, the game-analytics start and the attribution start with
// its key. What reaches each SDK, in which order, and what a failing check says.
#include <string>
#include <vector>

#include "ServicesTestScene.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/device/AnalyticsServices.h"
#include "platform/device/ApplicationPause.h"
#include "platform/render/Screen.h"
#include "services/AppAnalyticsInitializator.h"
#include "services/AttributionInitializator.h"
#include "services/ServicesBuilder.h"
#include "services/SocialSdkInitializator.h"

namespace quimbly::test {
namespace {

using AnalyticsStartUpTest = ServicesTestScene;

// Flattens the start-up records to "sink.call" texts so that a whole sequence compares in one
// expectation: sink "social" with call "init" becomes "social.init". Keys and settings are dropped
// here; a test that needs them reads startUps itself.
std::vector<std::string> Calls(const engine::FakeAnalytics& analytics) {
  std::vector<std::string> calls;
  for (const engine::AnalyticsStartUp& s : analytics.startUps) calls.push_back(s.sink + "." + s.call);
  return calls;
}

TEST_F(AnalyticsStartUpTest, TheMainScenesServicesStartEverySdkBeforeTheFirstFrameEnds) {
  // Starts from 30 so that the later check for 60 passes only if building the services changed the
  // rate.
  engine::Screen::SetTargetFrameRate(30);
  const ServicesObjects services = BuildServices(scene);
  ASSERT_NE(services.attribution, nullptr);
  // The app-analytics check and the social SDK start at creation; the others when the scene starts.
  EXPECT_EQ(Calls(*devices.analytics),
            (std::vector<std::string>{"appAnalytics.checkAndFixDependencies", "social.init", "social.activateApp"}));
  EXPECT_EQ(engine::Screen::targetFrameRate(), 60);
  // The first frame runs the starts still waiting. startUps keeps what came earlier, so the second
  // list repeats the three calls and gains one at its end.
  Step();
  // The game's own settings carry no attribution key: attribution stays off, the rest is up.
  EXPECT_EQ(Calls(*devices.analytics),
            (std::vector<std::string>{"appAnalytics.checkAndFixDependencies", "social.init", "social.activateApp",
                                      "gameAnalytics.initialize"}));
  EXPECT_TRUE(services.attribution->devKey.empty());
  EXPECT_EQ(services.attribution->appId, "com.quimbly.game");
  EXPECT_TRUE(devices.analytics->events.empty()) << "starting reports no event";
}

TEST_F(AnalyticsStartUpTest, AttributionGetsItsKeyThePackageAndItsCallbackObject) {
  engine::GameObject* object = scene.CreateGameObject("AttributionCallbacks");
  // The object sleeps while its two fields are filled, so whatever the component does on waking
  // already finds the key and the package.
  object->SetActive(false);
  auto* attribution = object->AddComponent<AttributionInitializator>();
  attribution->devKey = "abcdefghijKLMNOPQRST12";
  attribution->appId = "com.quimbly.game";
  object->SetActive(true);
  EXPECT_TRUE(devices.analytics->startUps.empty()) << "it starts with the scene, not before";
  Step();
  // The record is read by index below, so a wrong count has to end the test here.
  ASSERT_EQ(devices.analytics->startUps.size(), 1u);
  const engine::AnalyticsStartUp& init = devices.analytics->startUps[0];
  EXPECT_EQ(init.sink, "attribution");
  EXPECT_EQ(init.call, "init");
  EXPECT_EQ(init.developerKey, "abcdefghijKLMNOPQRST12");
  ASSERT_EQ(init.settings.size(), 2u);
  EXPECT_EQ(std::get<std::string>(init.settings[0].value), "com.quimbly.game");
  // The second setting carries the name of the game object that holds the component, which is why
  // the expected text equals the name given to CreateGameObject.
  EXPECT_EQ(init.settings[1].key, "callbackObject");
  EXPECT_EQ(std::get<std::string>(init.settings[1].value), "AttributionCallbacks");
}

TEST_F(AnalyticsStartUpTest, ADependencyCheckThatFailsIsLoggedWithItsStatus) {
  struct Case {
    engine::DependencyStatus status;
    const char* logged;  // nullptr: no error
  };
  const Case cases[] = {
      {engine::DependencyStatus::Available, nullptr},
      {engine::DependencyStatus::UnavailableMissing, "UnavailableMissing"},
      {engine::DependencyStatus::UnavailableUpdateRequired, "UnavailableUpdateRequired"},
  };
  // The passes share one scene, and the objects of earlier passes stay in it. No frame is ticked,
  // so an earlier object adds nothing to a later log.
  for (const Case& c : cases) {
    SCOPED_TRACE(engine::DependencyStatusName(c.status));
    std::vector<std::string> log;
    engine::Log::Capture(&log);
    // Set before the component is added, because the check runs during AddComponent.
    devices.analytics->dependencyStatus = c.status;
    scene.CreateGameObject("AppAnalytics")->AddComponent<AppAnalyticsInitializator>();
    // The capture holds the address of a vector local to this pass, so it is ended before that
    // vector goes out of scope.
    engine::Log::Capture(nullptr);
    std::vector<std::string> errors;
    for (const std::string& line : log)
      if (line.rfind("error:", 0) == 0) errors.push_back(line);
    if (!c.logged) {
      // The streamed text is evaluated only when the expectation fails, and then errors has a
      // first element; on success front() is not called on the empty vector.
      EXPECT_TRUE(errors.empty()) << errors.front();
    } else {
      ASSERT_EQ(errors.size(), 1u);
      EXPECT_NE(errors[0].find(c.logged), std::string::npos) << errors[0];
    }
  }
}

TEST_F(AnalyticsStartUpTest, TheSocialSdkHearsEveryReturnFromTheBackground) {
  scene.CreateGameObject("SocialSdk")->AddComponent<SocialSdkInitializator>();
  Step();
  engine::NotifyApplicationPause(scene, true);
  EXPECT_EQ(Calls(*devices.analytics), (std::vector<std::string>{"social.init", "social.activateApp"}))
      << "going away is no activation";
  // Two returns with a pause between them: one activation at creation plus two here make three,
  // while init stays at one.
  engine::NotifyApplicationPause(scene, false);
  engine::NotifyApplicationPause(scene, true);
  engine::NotifyApplicationPause(scene, false);
  EXPECT_EQ(Calls(*devices.analytics), (std::vector<std::string>{"social.init", "social.activateApp",
                                                                   "social.activateApp", "social.activateApp"}));
}

}  // namespace
}  // namespace quimbly::test
