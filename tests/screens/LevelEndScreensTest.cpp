// The level end's decorations: the rate-us popup (once, both answers lead to the tail scale, the
// store page through the link service), the partner's hearts and the level-complete confetti.
#include <string>

#include "platform/core/Preferences.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/RectTransform.h"
#include "screens/EndLevelEffectController.h"
#include "screens/RateUsPopup.h"
#include "screens/ScreensFixture.h"
#include "screens/WifeAnimationController.h"

namespace quimbly::test {
namespace {

// Launches the main scene with this address as the popup's store link, moves the game on by state,
// level or controller call, and checks the decorations as simulated time passes. The stored
// preferences decide whether the popup may ask, so they are wiped before the first launch and
// again for every table case. A fake link service records what an answer opens. The timing checks
// mostly look just before and just after a change is due, so changing a delay in a controller
// means changing the waits here.
constexpr const char* STORE = "https://play.example/quimbly";

class LevelEndScreensTest : public ScreensTest {
 protected:
  void SetUp() override {
    // The wipe has to come before MarkTutorialDone, or it would take the tutorial mark away again.
    engine::Preferences::DeleteAll();
    MarkTutorialDone();  // the rate-us key goes, the finished tutorial stays
    screens.rateUsPopup->googlePlayLink = STORE;
    Launch();
  }
  RateUsPopup& Popup() const { return *screens.rateUsPopup; }
  static float Scale(const engine::Handle<engine::ui::RectTransform>& rect) {
    return rect->transform().localScale().x;
  }
  // Goes through the game state, as the level end does, instead of activating the popup by hand. A
  // failed ASSERT in here only leaves this helper; the calling test runs on.
  void ShowPopup() {
    manager->SetGameState(GameState::RateUs);
    Step();
    ASSERT_TRUE(Popup().gameObject().activeInHierarchy());
  }
};

TEST_F(LevelEndScreensTest, ThePopupsWormAndButtonsStartWhenItsLastStarHasPopped) {
  ShowPopup();
  EXPECT_EQ(Popup().stars.size(), 5u);
  EXPECT_EQ(Scale(Popup().yesButton), 0.0f);
  // The fifth star starts at 0.2 + 4 * 0.1 = 0.6 s and is full at 0.7 s, so at 0.64 s it is still
  // growing and the hole must not have started.
  StepSeconds(0.64f);  // 0.2 s wait, then a star every 0.1 s, each growing for 0.1 s
  EXPECT_EQ(Scale(Popup().hole), 0.0f);
  EXPECT_GT(Scale(Popup().stars.back()), 0.0f);
  StepSeconds(0.1f);
  EXPECT_GT(Scale(Popup().hole), 0.0f);
  EXPECT_GT(Scale(Popup().yesButton), 0.0f);
  StepSeconds(1.0f);
  EXPECT_TRUE(Popup().Jumping());
  EXPECT_NEAR(Scale(Popup().yesButton), 1.0f, 1e-4f);
  EXPECT_NEAR(Scale(Popup().noButton), 1.0f, 1e-4f);
}

TEST_F(LevelEndScreensTest, EitherAnswerLeadsToTheTailScaleAndOnlyYesOpensTheStorePage) {
  struct Case {
    const char* name;
    void (RateUsPopup::*click)();
    std::vector<std::string> opened;
  };
  for (const Case& c : {Case{"yes", &RateUsPopup::OnYesClick, {STORE}}, Case{"no", &RateUsPopup::OnNoClick, {}}}) {
    SCOPED_TRACE(c.name);
    fakes.links->opened.clear();
    // Without this wipe the key left by the "yes" round would satisfy the last check of the "no"
    // round.
    engine::Preferences::DeleteAll();
    ShowPopup();
    StepSeconds(1.0f);
    (Popup().*c.click)();
    Step();
    // Comparing whole lists also catches a link opened twice, and for "no" any link at all.
    EXPECT_EQ(fakes.links->opened, c.opened) << "the configured address, as one link";
    EXPECT_EQ(manager->CurrentGameState(), GameState::TailScale);
    EXPECT_FALSE(Popup().gameObject().activeInHierarchy());
    EXPECT_TRUE(hud->ElementsHidden());
    EXPECT_TRUE(engine::Preferences::HasKey(RateUsPopup::PREFERENCE_KEY)) << "never asked again";
  }
}

TEST_F(LevelEndScreensTest, ClosingMidJumpLeavesNoJumpRunningOrPending) {
  ShowPopup();
  StepSeconds(1.6f);
  ASSERT_TRUE(Popup().Jumping());
  engine::ui::RectTransform* worm = Popup().worm.Get();
  Popup().OnNoClick();
  // Read straight after the click, before any frame passes, so the exact comparison three seconds
  // later catches even one late jump step.
  const float y = worm->anchoredPosition().y;
  EXPECT_FALSE(engine::IsTweening(worm));
  EXPECT_FALSE(Popup().IsInvoking("WormJumpStep"));
  EXPECT_FALSE(Popup().IsInvoking("WormJumpCycle"));
  StepSeconds(3.0f);
  EXPECT_EQ(worm->anchoredPosition().y, y);
}

TEST_F(LevelEndScreensTest, OnlyTheFirstRareOrLegendarySpecialLevelAsks) {
  struct Case {
    const char* name;
    bool notCommon;
    bool askedBefore;
    bool asks;
  };
  for (const Case& c : {Case{"rare or legendary, first time", true, false, true},
                        Case{"rare or legendary, asked before", true, true, false},
                        Case{"common", false, false, false}}) {
    SCOPED_TRACE(c.name);
    engine::Preferences::DeleteAll();
    if (c.askedBefore) engine::Preferences::SetInt(RateUsPopup::PREFERENCE_KEY, 1);
    manager->MarkNotCommonSpecialLevel(c.notCommon);
    EXPECT_EQ(RateUsPopup::ShouldAskNow(), c.asks);
    // ShouldAskNow stores the key itself when it says yes. A common level leaves it unset, so a
    // later rare level can still ask.
    EXPECT_EQ(engine::Preferences::HasKey(RateUsPopup::PREFERENCE_KEY), c.asks || c.askedBefore);
  }
}

TEST_F(LevelEndScreensTest, HeartsComeInBurstsOfFiveUntilThePartnerGoes) {
  // 4, 9 and 14 all leave 4 when divided by 5: counted from 0, that is the fifth heart of a burst,
  // followed by the long pause.
  for (int count : {4, 9, 14}) EXPECT_EQ(WifeAnimationController::WaitAfterHeart(count), 0.5f) << count;
  for (int count : {1, 2, 3, 5, 10}) {
    const float wait = WifeAnimationController::WaitAfterHeart(count);
    EXPECT_GE(wait, 0.15f);
    EXPECT_LE(wait, 0.2f);
  }
  WifeAnimationController& wife = *screens.wifeAnimation;
  ASSERT_FALSE(wife.wifeObject->activeSelf());
  wife.ActivateWife();
  EXPECT_TRUE(wife.wifeObject->activeSelf());
  StepSeconds(0.2f);
  EXPECT_EQ(wife.HeartsSent(), 0);
  StepSeconds(0.1f);
  EXPECT_EQ(wife.HeartsSent(), 1);
  StepSeconds(1.2f);
  const int sent = wife.HeartsSent();
  // Four short waits of 0.15 to 0.2 s put the fifth heart 0.6 to 0.8 s after the first. The 0.5 s
  // pause puts the sixth at 1.1 to 1.3 s and the seventh at 1.25 s or later, so 1.2 to 1.3 s after
  // the first heart the count is 5 to 7.
  EXPECT_GE(sent, 5);
  EXPECT_LE(sent, 7);
  wife.DeactivateWife();
  StepSeconds(0.1f);
  EXPECT_TRUE(wife.wifeObject->activeSelf()) << "she hides for 0.3 s";
  StepSeconds(0.3f);
  EXPECT_FALSE(wife.wifeObject->activeSelf());
  EXPECT_EQ(wife.HeartsSent(), sent) << "the stream stops";
  EXPECT_NE(scene.Find("ScreensCanvas/WifeAnimation/Heart"), nullptr) << "hearts in flight finish";
  StepSeconds(2.2f);
  EXPECT_EQ(scene.Find("ScreensCanvas/WifeAnimation/Heart"), nullptr);
}

TEST_F(LevelEndScreensTest, EveryLevelEndShowsConfettiForFourSecondsFromItsFirstEnd) {
  EndLevelEffectController& effect = *screens.endLevelEffect;
  EXPECT_FALSE(effect.Showing());
  // Taken before the level ends, so captions already waiting do not count.
  const std::size_t queued = messages->QueuedCount();
  manager->SetCurrentLevel(2);
  EXPECT_TRUE(effect.Showing());
  EXPECT_EQ(messages->QueuedCount(), queued + 1) << "\"Level Complete!\"";
  StepSeconds(2.0f);
  manager->SetCurrentLevel(3);  // another end within the four seconds
  // Now 4.1 s after the first end but only 2.1 s after the second. Had the second restarted the
  // time, the confetti would stay until 6 s.
  StepSeconds(2.1f);
  EXPECT_FALSE(effect.Showing()) << "the first hide still ends it";
  StepSeconds(2.0f);
  EXPECT_FALSE(effect.Showing());
}

}  // namespace
}  // namespace quimbly::test
