// The connectivity check: a real GET through the device layer every 5 s, and the popup shown
// instead of a video when it failed.
#include <gmock/gmock.h>

#include "ServicesTestScene.h"
#include "platform/anim/ui/UiAnimationBindings.h"
#include "platform/core/GameObject.h"
#include "platform/device/WebRequest.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/TextLabel.h"
#include "services/InternetReachabilityAdsInitializator.h"
#include "services/NoInternetPopup.h"
#include "services/ServicesBuilder.h"

namespace quimbly::test {
namespace {

using engine::FakeWebRequest;
using engine::WebResponse;

// The fake web layer gives the answers, so this address is just a text that must arrive unchanged
// in the request.
constexpr const char* PAGE = "https://connectivity.example/ping";

// Prepares a checker with its page set but not running. A test chooses the fake's answer or
// changes the page first and then calls StartChecking, which sends the first request within the
// call.
class ReachabilityTest : public ServicesTestScene {
 protected:
  ReachabilityTest() {
    checker = scene.CreateGameObject("InternetReachability")->AddComponent<InternetReachabilityAdsInitializator>();
    checker->checkUrl = PAGE;
  }
  InternetReachabilityAdsInitializator* checker;
};

TEST_F(ReachabilityTest, TheFlagFollowsTheLastAnswer) {
  EXPECT_FALSE(checker->InternetConnection());  // until the first answer
  devices.web->answer = FakeWebRequest::Ok();
  checker->StartChecking();
  ASSERT_EQ(devices.web->requests.size(), 1u);
  EXPECT_EQ(devices.web->requests[0].url, PAGE);
  EXPECT_EQ(devices.web->requests[0].timeoutSeconds, 2.0f);
  // The request is out at once, but its answer is taken up in a later frame, so the flag is read
  // after two.
  Step(2);
  EXPECT_TRUE(checker->InternetConnection());

  // Every failure counts as offline: no connection, a time-out, an error status.
  for (WebResponse::Outcome outcome : {WebResponse::Outcome::ConnectionError, WebResponse::Outcome::TimedOut,
                                       WebResponse::Outcome::ProtocolError}) {
    devices.web->answer = FakeWebRequest::Error(outcome, "offline");
    const std::size_t asked = devices.web->requests.size();
    // With the two frames already stepped, this makes 252 frames of 0.02 s, or 5.04 s since the
    // last request: enough for exactly one more.
    StepSeconds(5.0f);
    ASSERT_EQ(devices.web->requests.size(), asked + 1);
    Step(2);
    EXPECT_FALSE(checker->InternetConnection()) << engine::OutcomeName(outcome);
    // Going back online between the failures makes each outcome turn the flag off by itself;
    // otherwise the second and third could pass on the first one's result.
    devices.web->answer = FakeWebRequest::Ok();
    StepSeconds(5.0f);
    Step(2);
    EXPECT_TRUE(checker->InternetConnection());
  }
}

TEST_F(ReachabilityTest, ChecksComeEveryFiveSecondsOrRightAfterASlowAnswer) {
  checker->StartChecking();
  checker->StartChecking();  // once only
  EXPECT_EQ(devices.web->requests.size(), 1u);
  StepSeconds(4.8f);
  EXPECT_EQ(devices.web->requests.size(), 1u);
  // 4.8 s and 0.3 s make 5.1 s, just past the interval, which places the second request between
  // the two checks.
  StepSeconds(0.3f);
  EXPECT_EQ(devices.web->requests.size(), 2u);

  devices.web->hold = true;  // the next answer takes 7 s
  // The third request leaves in this stretch and stays unanswered. During the 7 s that follow no
  // fourth is sent, so a new check waits for the open one even when its time has come.
  StepSeconds(5.2f);
  EXPECT_EQ(devices.web->requests.size(), 3u);
  StepSeconds(7.0f);
  EXPECT_EQ(devices.web->requests.size(), 3u);
  devices.web->AnswerNext();
  Step(2);
  EXPECT_EQ(devices.web->requests.size(), 4u);  // no wait: 5 s have long passed
}

TEST_F(ReachabilityTest, WithoutAPageNothingIsAsked) {
  checker->checkUrl.clear();
  checker->StartChecking();
  EXPECT_FALSE(checker->IsChecking());
  // One second longer than the interval, so a loop that had started after all would have asked by
  // now.
  StepSeconds(6.0f);
  EXPECT_TRUE(devices.web->requests.empty());
  EXPECT_FALSE(checker->InternetConnection());
}

// Adds the popup to the checker's scene, so that a test can drive the real path from a failed
// request through the flag to the popup.
class NoInternetPopupTest : public ReachabilityTest {
 protected:
  NoInternetPopupTest() {
    // The popup fades by animation, so the bindings are registered before it is built.
    engine::RegisterUiAnimationBindings();
    popup = BuildNoInternetPopup(scene);
  }
  engine::GameObject& Root() const { return popup->gameObject(); }
  // What the gems-for-a-video offer does: the popup instead of a video when offline.
  void AskForVideoFromTheShop() const {
    if (!checker->InternetConnection()) popup->Show();
  }
  NoInternetPopup* popup;
};

TEST_F(NoInternetPopupTest, AFailedCheckShowsThePopupAndItsButtonClosesIt) {
  devices.web->answer = FakeWebRequest::Error(WebResponse::Outcome::ConnectionError, "no route");
  checker->StartChecking();
  Step(2);
  // A failed check by itself opens nothing; the popup appears when a video is asked for.
  EXPECT_FALSE(Root().activeSelf());
  AskForVideoFromTheShop();
  ASSERT_TRUE(Root().activeSelf());

  // Closing deactivates the popup and does not destroy it, so this pointer still serves for the
  // second showing.
  auto* group = Root().GetComponent<engine::ui::CanvasGroup>();
  Step();
  EXPECT_LT(group->alpha, 0.5f);  // it fades in
  StepSeconds(0.5f);
  EXPECT_EQ(group->alpha, 1.0f);

  std::vector<std::string> texts;
  for (auto* label : Root().GetComponentsInChildren<engine::ui::TextLabel>()) texts.push_back(label->text());
  EXPECT_THAT(texts, ::testing::ElementsAre("NO INTERNET", "Connect to the internet to watch a video.", "OK"));

  auto* button = Root().GetComponentInChildren<engine::ui::Button>();
  ASSERT_TRUE(button);
  button->Press();
  // One frame after the press the popup is still there; the 0.4 s below let the fade finish and
  // switch it off.
  Step();
  EXPECT_TRUE(Root().activeSelf());  // fading out
  StepSeconds(0.4f);
  EXPECT_FALSE(Root().activeSelf());

  // Shown again, it appears again.
  AskForVideoFromTheShop();
  Step();
  // A low alpha here proves that the second showing restarts the fade and does not keep the end
  // state of the first.
  EXPECT_LT(group->alpha, 0.5f);
  StepSeconds(0.5f);
  EXPECT_EQ(group->alpha, 1.0f);

  // Online, the shop asks for the video instead.
  popup->DeactivatePopup();
  devices.web->answer = FakeWebRequest::Ok();
  // Long enough for the next check to go out and be answered, which turns the flag on before the
  // shop asks.
  StepSeconds(5.2f);
  AskForVideoFromTheShop();
  EXPECT_FALSE(Root().activeSelf());
}

TEST_F(NoInternetPopupTest, WithoutItsAnimationTheButtonClosesAtOnce) {
  popup->Show();
  // With the handle emptied there is no fade to wait for, so the popup has to go inactive inside
  // StartClosing, without a frame.
  popup->animator.Reset();
  popup->StartClosing();
  EXPECT_FALSE(Root().activeSelf());
}

}  // namespace
}  // namespace quimbly::test
