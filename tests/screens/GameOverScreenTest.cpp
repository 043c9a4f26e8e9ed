// The game-over panel as the main scene builds it: its texts, the layouts of a run's deaths, the
// two revives (gems at the rising price, the rewarded video through the advertising controller),
// the collect animation that pays into the wallet when the flying leaves arrive, the restart
// after the fade, and the revive price table.
#include <ostream>
#include <string>

#include "game_flow/RevivePricesConfig.h"
#include "layout/Timer.h"
#include "platform/render/Screen.h"
#include "platform/ui/RectTransform.h"
#include "screens/ScreensFixture.h"

namespace quimbly::test {
namespace {

using GS = GameManager::GameState;
using engine::ui::RectTransform;
using GameOverScreenTest = ScreensTest;

// Scores are padded to five digits, so 42 reads 00042. The best run stays at 310 because 42 does
// not beat it, and the price shown is the one for a run without revives.
TEST_F(GameOverScreenTest, PanelShowsTheRunInTheGamesOwnTexts) {
  player->SetBestRunHighScore(310);
  Launch();
  StartRun();
  manager->SetScore(42);
  Feed(12);
  worm()->AddGems(3);
  // The texts are read only after the panel has been laid out.
  DieAndWaitForLayout();
  ASSERT_EQ(state(), GS::PostGame);
  ASSERT_TRUE(gameOver->gameObject().activeInHierarchy());
  EXPECT_EQ(Text(gameOver->scores), "YOUR RUN<br><size=225%>M 00042");
  EXPECT_EQ(Text(gameOver->bestRun), "BEST RUN<br><size=225%>M 00310");
  EXPECT_EQ(Text(gameOver->leaves), "<sprite=1> 12");
  EXPECT_EQ(Text(gameOver->gems), "<sprite=0> 3");
  EXPECT_EQ(Text(gameOver->reviveGemsButtonText), "Revive <sprite=1> 10");
}

// One screen shape with its cut-outs, and whether the worm dies in the tutorial or in a normal
// run.
struct CutOutCase {
  const char* screen;
  glm::ivec2 size;
  float top, bottom;  // the safe area's insets, pixels
  bool tutorial;
};

// GoogleTest finds this by the argument's type and prints the screen's name in failures; without
// it the struct would appear as raw bytes.
void PrintTo(const CutOutCase& c, std::ostream* os) { *os << c.screen; }

// ScreensTest is already a test fixture, so only the parameter interface is added; deriving from
// TestWithParam as well would bring in a second Test base.
class GameOverCutOutTest : public ScreensTest, public ::testing::WithParamInterface<CutOutCase> {};

TEST_P(GameOverCutOutTest, TheTitleStaysBelowTheWalletBar) {
  const CutOutCase& c = GetParam();
  // Size and safe area are set before Launch(), so the panel is laid out for them from the
  // beginning.
  engine::Screen::SetFallbackSize(c.size);
  const float h = static_cast<float>(c.size.y);
  // The rectangle starts at the bottom left: insets of 200 and 120 on a 1920 pixel screen give y =
  // 120 and a height of 1600. Without insets no override is set.
  if (c.top + c.bottom > 0.0f)
    engine::Screen::SetSafeAreaOverride({0.0f, c.bottom, static_cast<float>(c.size.x), h - c.top - c.bottom});
  if (c.tutorial) test::StartAsFreshInstall();
  Launch();
  if (c.tutorial) {
    // Gives the tutorial time to get going before the worm dies in it.
    StepSeconds(1.5f);
    worm()->TutorialDeath();
    // The layout appears only after the death moment and the panel's animation, so the wait is
    // built on the screen's own constant and follows it if it changes.
    StepSeconds(GameOverScreen::DEATH_MOMENT + 0.6f);
    ASSERT_TRUE(gameOver->IsTutorial());
  } else {
    StartRun();
    DieAndWaitForLayout();
  }
  StepSeconds(1.0f);  // the appear animation has settled
  ASSERT_TRUE(gameOver->gameObject().activeInHierarchy());
  ASSERT_TRUE(gameOver->panelFrame);
  // The path is relative to the panel frame; renaming either object in the scene makes the next
  // check fail.
  engine::Transform* ribbon = gameOver->panelFrame->transform().Find("Panel/Ribbon");
  ASSERT_NE(ribbon, nullptr);
  // Corners: bottom-left, top-left, top-right, bottom-right (world units, y up).
  const auto title = RectTransform::Of(ribbon->gameObject())->GetWorldCorners();
  const auto bar = topPanel->topPanelRectTransform->GetWorldCorners();
  const auto screen = RectTransform::Of(gameOver->gameObject())->GetWorldCorners();
  // Compares the ribbon's top edge with the bar's bottom edge; y grows upwards, so lower means
  // smaller.
  EXPECT_LE(title[1].y, bar[0].y) << "the ribbon is under the wallet bar, not behind it";
  const auto frame = gameOver->panelFrame->GetWorldCorners();
  const float unit = (screen[1].y - screen[0].y) / h;  // world units per pixel
  const float scale = gameOver->panelFrame->transform().localScale().y;
  // The frame is 1700 layout units high, so its measured height divided by 1700 is the world size
  // of one unit with the panel's shrinking included. If it measured 850, a unit would be 0.5.
  const float perUnit = (frame[1].y - frame[0].y) / 1700.0f;  // the frame's height, scaled
  // The visible panel ends PANEL_BOTTOM units below the frame's centre, not at the frame's own
  // edge, so the bottom is worked out from the middle of the two corners.
  const float bottom = (frame[0].y + frame[1].y) * 0.5f - GameOverScreen::PANEL_BOTTOM * perUnit;
  // A hundredth of a pixel is allowed for rounding.
  EXPECT_GE(bottom + 0.01f * unit, screen[0].y + c.bottom * unit) << "the panel stays in the safe area";
  if (c.top == 0.0f) {
    // A screen without cut-outs keeps the panel exactly where it was laid out.
    EXPECT_EQ(gameOver->panelFrame->anchoredPosition(), glm::vec2(0.0f));
    EXPECT_EQ(scale, 1.0f);
  }
}

// The names become part of the test names, so each must be unique and made of letters, digits or
// underscores. The tall and the tablet shape try the same insets at other proportions.
INSTANTIATE_TEST_SUITE_P(Screens, GameOverCutOutTest,
                         ::testing::Values(CutOutCase{"reference", {1080, 1920}, 0.0f, 0.0f, false},
                                           CutOutCase{"referenceNotch", {1080, 1920}, 200.0f, 120.0f, false},
                                           CutOutCase{"referenceNotchTutorial", {1080, 1920}, 200.0f, 120.0f, true},
                                           CutOutCase{"tallNotch", {1080, 2340}, 200.0f, 120.0f, false},
                                           CutOutCase{"tabletNotch", {1536, 2048}, 200.0f, 120.0f, false}),
                         [](const auto& info) { return std::string(info.param.screen); });

TEST_F(GameOverScreenTest, FirstDeathOffersTheVideoThenGemsAndNext) {
  Launch();
  StartRun();
  // The worm is killed directly with a single step after it, because the helper that waits for the
  // layout would skip the moment being checked.
  worm()->Die(false);
  Step();
  // Nothing to choose before the panel's appear animation lays it out.
  EXPECT_FALSE(Shown(gameOver->reviveAdsButton));
  EXPECT_FALSE(Shown(gameOver->reviveGemsButton));
  StepSeconds(GameOverScreen::DEATH_MOMENT + 0.6f);

  // No video ready: the button shows for a second, disabled, without the time.
  EXPECT_TRUE(Shown(gameOver->reviveAdsButton));
  EXPECT_FALSE(Usable(gameOver->reviveAdsButton));
  EXPECT_EQ(gameOver->reviveAdsTimer->TimeText(), "");
  EXPECT_FALSE(Shown(gameOver->reviveGemsButton));
  EXPECT_FALSE(Shown(gameOver->nextButton));
  EXPECT_FALSE(Shown(gameOver->restartButton));
  // Just over the one second the disabled video button stays when no video is ready; then the
  // remaining choices take its place.
  StepSeconds(1.1f);
  EXPECT_FALSE(Shown(gameOver->reviveAdsButton));
  EXPECT_TRUE(Usable(gameOver->reviveGemsButton));
  EXPECT_TRUE(Usable(gameOver->nextButton));
  EXPECT_FALSE(Shown(gameOver->restartButton));
}

TEST_F(GameOverScreenTest, ReadyVideoGetsAFiveSecondCountdown) {
  Launch();
  // With a video loaded before the death, the offer runs its full countdown instead of the short
  // one.
  VideoReady();
  StartRun();
  DieAndWaitForLayout();
  EXPECT_TRUE(Usable(gameOver->reviveAdsButton));
  Timer* timer = gameOver->reviveAdsTimer.Get();
  ASSERT_NE(timer, nullptr);
  EXPECT_EQ(timer->TimeText(), "00:05");
  StepSeconds(1.0f);
  EXPECT_EQ(timer->TimeText(), "00:04");
  // Together with the second before it this makes 5.1 seconds, just past the end of the countdown.
  StepSeconds(4.1f);
  EXPECT_FALSE(Shown(gameOver->reviveAdsButton));
  EXPECT_TRUE(Usable(gameOver->reviveGemsButton));
}

// Four revives against a table of three prices: 5, 10, 25 and then 25 again. They cost 65, so the
// wallet goes from 100 through 95, 85 and 60 to 35.
TEST_F(GameOverScreenTest, AfterARevivePricesRiseAndLaterDeathsGoStraightToGems) {
  manager->revivePricesConfig.revivePrices = {5, 10, 25};
  player->SetGems(100);
  Launch();
  StartRun();
  const int expected[] = {5, 10, 25, 25};
  int gems = 100;
  for (int revive = 0; revive < 4; ++revive) {
    DieAndWaitForLayout();
    // No video is ready in this test, so the first death still shows the disabled button for a
    // second. Later deaths skip the offer, and the gems button has to be usable without this wait.
    if (revive == 0) StepSeconds(1.1f);  // the video offer of the run's first death
    EXPECT_FALSE(Shown(gameOver->reviveAdsButton)) << revive;
    ASSERT_TRUE(Usable(gameOver->reviveGemsButton)) << revive;
    EXPECT_EQ(Text(gameOver->reviveGemsButtonText), "Revive <sprite=1> " + std::to_string(expected[revive]));
    gameOver->reviveGemsButton->Press();
    gems -= expected[revive];
    EXPECT_EQ(player->Gems(), gems) << revive;
    EXPECT_FALSE(worm()->IsDead());
    EXPECT_EQ(state(), GS::Game);
    StepSeconds(3.2f);  // the revive's immortality
  }
  EXPECT_EQ(manager->RevivesThisRun(), 4);
}

TEST_F(GameOverScreenTest, UnpaidGemReviveOpensTheShopAndTheButtonsStay) {
  // Fewer than the first revive costs, so the press cannot be paid.
  player->SetGems(3);
  Launch();
  StartRun();
  DieAndWaitForLayout();
  StepSeconds(1.1f);
  gameOver->reviveGemsButton->Press();
  // An unpaid press leads to the shop and leaves everything else alone: the worm stays dead, the
  // gems stay, and no revive is counted that would raise the price.
  EXPECT_EQ(state(), GS::Shop);
  EXPECT_TRUE(worm()->IsDead());
  EXPECT_EQ(player->Gems(), 3);
  EXPECT_EQ(manager->RevivesThisRun(), 0);
  // Back from the shop, the same choices are still there and usable.
  manager->SetGameState(GS::PostGame);
  // Coming back must not leave the buttons blocked by the earlier press, or the player would have
  // no way on.
  Step();
  EXPECT_TRUE(gameOver->reviveGemsButton->interactable);
  EXPECT_TRUE(gameOver->nextButton->interactable);
}

TEST_F(GameOverScreenTest, VideoReviveGoesThroughTheAdvertisingCallback) {
  Launch();
  VideoReady();
  StartRun();
  DieAndWaitForLayout();
  ASSERT_TRUE(Usable(gameOver->reviveAdsButton));
  // The press only asks for the video. The revive comes later, from the reward callback, so the
  // steps below play the advertising side by hand.
  gameOver->reviveAdsButton->Press();
  ASSERT_EQ(fakes.ads->shows.size(), 1u);
  EXPECT_EQ(fakes.ads->shows[0].placement, "Revive");
  EXPECT_EQ(fakes.ads->shows[0].adUnitId, AD_UNIT);
  EXPECT_FALSE(gameOver->reviveAdsButton->interactable);  // blocked while the video plays
  // Longer than the five second countdown, so a timer that kept running would have hidden the
  // button by now.
  StepSeconds(6.0f);
  EXPECT_TRUE(Shown(gameOver->reviveAdsButton)) << "the countdown stopped with the click";
  EXPECT_TRUE(worm()->IsDead());

  fakes.ads->RaiseReward(AD_UNIT);
  EXPECT_TRUE(worm()->IsDead());  // the revive waits one frame
  Step();
  EXPECT_FALSE(worm()->IsDead());
  EXPECT_EQ(state(), GS::Game);
  EXPECT_EQ(manager->RevivesThisRun(), 1);
  // The closing arrives after the reward, when the run is already going again.
  fakes.ads->RaiseClosed(AD_UNIT);

  // The video is offered once a run: the next death goes to gems and next.
  StepSeconds(3.2f);
  DieAndWaitForLayout();
  EXPECT_FALSE(Shown(gameOver->reviveAdsButton));
  EXPECT_TRUE(Shown(gameOver->reviveGemsButton));
}

// The counterpart of the video revive: the video closes without a reward, so nothing is granted,
// but the press must not leave the choices blocked.
TEST_F(GameOverScreenTest, ClosedVideoUnblocksTheButtonsAndLeavesTheWormDead) {
  Launch();
  VideoReady();
  StartRun();
  DieAndWaitForLayout();
  gameOver->reviveAdsButton->Press();
  EXPECT_FALSE(gameOver->reviveAdsButton->interactable);
  fakes.ads->RaiseClosed(AD_UNIT);
  Step(2);
  EXPECT_TRUE(Usable(gameOver->reviveAdsButton));
  EXPECT_TRUE(worm()->IsDead());
  EXPECT_EQ(state(), GS::PostGame);
}

TEST_F(GameOverScreenTest, CollectAnimationPaysWhenTheLeafArrives) {
  Launch();
  StartRun();
  Feed(7);
  worm()->AddGems(2);
  DieAndWaitForLayout();
  // Lets the video offer lapse, as "next" is hidden until then.
  StepSeconds(1.1f);
  // Taken after the death, because the run's leaves and gems reach the wallet only once "next" is
  // pressed.
  const int leaves = player->Leaves(), gems = player->Gems();
  gameOver->nextButton->Press();
  EXPECT_FALSE(gameOver->nextButton->interactable);
  EXPECT_TRUE(gameOver->Flying());
  EXPECT_TRUE(topPanel->leafFly->gameObject().activeSelf());
  EXPECT_TRUE(topPanel->gemFly->gameObject().activeSelf());
  EXPECT_EQ(CountPlayed("collect_items"), 1);
  // The flight is checked on both sides of its arrival: at 0.2 seconds nothing is paid, at 0.4 the
  // 7 leaves and 2 gems are both in the wallet.
  StepSeconds(0.2f);
  EXPECT_EQ(player->Leaves(), leaves);  // still on its way
  EXPECT_EQ(player->Gems(), gems);
  StepSeconds(0.2f);
  EXPECT_EQ(player->Leaves(), leaves + 7);
  EXPECT_EQ(player->Gems(), gems + 2);
  EXPECT_FALSE(topPanel->leafFly->gameObject().activeSelf());
  // The icon goes back to its resting scale, so the next flight does not start from the size this
  // one ended at.
  EXPECT_FLOAT_EQ(topPanel->leafFly->transform().localScale().x, GameOverScreen::FLY_REST_SCALE);
  EXPECT_EQ(state(), GS::PostPostGame) << "\"next\" ends the run on the quests panel";
}

// The flight belongs to the leaves. With none collected there is nothing to wait for, so payment,
// exit event and change of state all happen within the press, before any step.
TEST_F(GameOverScreenTest, GemsWithoutLeavesArePaidWithoutTheFlight) {
  Launch();
  StartRun();
  worm()->AddGems(5);
  DieAndWaitForLayout();
  StepSeconds(1.1f);
  const int gems = player->Gems();
  int exits = 0;
  gameOver->ExitPressedAddListener([&] { ++exits; });
  bool opened = false;
  // Replaces the hook that opens the quests screen, so the call is recorded instead. `opened`
  // becomes true only if the hook is called with afterRun set.
  gameOver->openQuestsScreen = [&](bool afterRun) { opened = afterRun; };
  gameOver->nextButton->Press();
  EXPECT_FALSE(gameOver->Flying());
  EXPECT_EQ(CountPlayed("collect_items"), 0);
  EXPECT_EQ(player->Gems(), gems + 5);
  EXPECT_EQ(exits, 1);
  EXPECT_EQ(state(), GS::PostPostGame);
  EXPECT_TRUE(opened);
}

TEST_F(GameOverScreenTest, RestartWaitsForTheFadeBeforeTheRunGoesOn) {
  Launch();
  StartRun();
  Feed(3);
  DieAndWaitForLayout();
  StepSeconds(1.1f);
  // Kept only to compare addresses; the worm behind it is replaced by the restart and must not be
  // used afterwards.
  WormController* dead = worm();
  // Called directly, because a normal death does not show the restart button.
  gameOver->OnClickRestart();
  StepSeconds(0.35f);  // the flight
  // The new worm and the zero score are there as soon as the flight ends, while the state changes
  // only after the fade. Code that waits for a new run has to look at the state, not at the worm.
  EXPECT_NE(worm(), dead);
  EXPECT_EQ(manager->Score(), 0);
  EXPECT_EQ(state(), GS::PostGame);  // the panel is still fading
  StepSeconds(0.5f);
  EXPECT_EQ(state(), GS::Game);
  EXPECT_FALSE(gameOver->gameObject().activeInHierarchy());
  // Restarting pays the run's leaves too, so nothing collected is lost by skipping "next".
  EXPECT_EQ(player->Leaves(), 3);
  // The HUD drops back in from the top edge.
  engine::ui::RectTransform* top = engine::ui::RectTransform::Of(hud->transform().Find("TopBar")->gameObject());
  Step();
  // After one frame the bar is still more than 100 units above its place; within 0.6 seconds it
  // has come to rest at zero.
  EXPECT_GT(top->anchoredPosition().y, 100.0f);
  StepSeconds(0.6f);
  EXPECT_FLOAT_EQ(top->anchoredPosition().y, 0.0f);
}

// A tutorial death has no revive and no "next", so the choices depend on how the worm died and not
// only on the run.
TEST_F(GameOverScreenTest, TutorialDeathOffersOnlyARestartOfTheTutorial) {
  test::StartAsFreshInstall();
  Launch();
  StepSeconds(1.5f);
  worm()->TutorialDeath();
  StepSeconds(GameOverScreen::DEATH_MOMENT + 0.6f);
  EXPECT_TRUE(gameOver->IsTutorial());
  EXPECT_TRUE(Usable(gameOver->restartButton));
  EXPECT_FALSE(Shown(gameOver->reviveAdsButton));
  EXPECT_FALSE(Shown(gameOver->reviveGemsButton));
  EXPECT_FALSE(Shown(gameOver->nextButton));
  EXPECT_FALSE(gameOver->reviveAdsTimer->gameObject().activeSelf());
  WormController* dead = worm();
  // No step follows the press: the tutorial flag, the new worm and the state must all have changed
  // by the time it returns, unlike the normal restart with its flight and fade.
  gameOver->restartButton->Press();
  EXPECT_FALSE(gameOver->IsTutorial());
  EXPECT_NE(worm(), dead);
  EXPECT_EQ(state(), GS::Game);  // the tutorial starts again, no collect animation
}

// The number of revives already made is the index into the table, and anything past the end takes
// the last entry: 2 gives 40, and so do 3 and 1000.
TEST(RevivePricesConfigTest, PricesRiseAndPastTheTableStayAtTheLast) {
  RevivePricesConfig config;
  config.revivePrices = {10, 20, 40};
  const int expected[] = {10, 20, 40, 40, 40};
  for (int revives = 0; revives < 5; ++revives) EXPECT_EQ(config.GetRevivePrice(revives), expected[revives]);
  EXPECT_EQ(config.GetRevivePrice(1000), 40);
}

TEST(RevivePricesConfigTest, TheGamesAssetLoadsAndBrokenFilesNameTheField) {
  RevivePricesConfig config;
  std::string error;
  ASSERT_TRUE(RevivePricesConfig::Load(RevivePricesConfig::ASSET, config, &error)) << error;
  ASSERT_FALSE(config.revivePrices.empty());
  // Starts at the second price and compares it with the one before. Equal neighbours are allowed;
  // only a drop fails.
  for (std::size_t i = 1; i < config.revivePrices.size(); ++i)
    EXPECT_GE(config.revivePrices[i], config.revivePrices[i - 1]) << "prices rise";

  struct Case {
    const char* text;
    const char* message;
  };
  // Parse works on the text given; "prices.json" only labels the messages. The index in a message
  // counts from zero, so "ten" in second place is reported as revivePrices[1].
  for (Case c : {Case{"[1, 2]", "prices.json: not a JSON object"}, Case{"{", "prices.json: not a JSON object"},
                 Case{"{}", "prices.json: revivePrices: missing or not an array"},
                 Case{"{\"revivePrices\": []}", "prices.json: revivePrices: empty"},
                 Case{"{\"revivePrices\": [5, \"ten\"]}", "prices.json: revivePrices[1]: not a gem price (0 to 1000000)"},
                 Case{"{\"revivePrices\": [-5]}", "prices.json: revivePrices[0]: not a gem price (0 to 1000000)"}}) {
    RevivePricesConfig broken;
    // A value no case contains, so a partial write would show. In [5, "ten"] the 5 is valid, yet
    // it must not reach the config once the second entry fails.
    broken.revivePrices = {7};
    EXPECT_FALSE(RevivePricesConfig::Parse(c.text, "prices.json", broken, &error)) << c.text;
    EXPECT_EQ(error, c.message);
    EXPECT_EQ(broken.revivePrices, std::vector<int>{7}) << "a broken file changes nothing";
  }
  EXPECT_FALSE(RevivePricesConfig::Load("config/no-such-prices.json", config, &error));
  // Checks only that the path is mentioned and leaves the rest of the wording open.
  EXPECT_NE(error.find("config/no-such-prices.json"), std::string::npos);
}


// The keys are shortcuts for the buttons on show: while the video offer runs, "next" and the gems
// revive are hidden, so Escape, Return and R must not act; once they are shown, they do.
TEST_F(GameOverScreenTest, KeysActOnlyOnButtonsThatAreShownAndUsable) {
  // The one effect a key had, so every row can state a single expected result.
  enum class Outcome { Nothing, RevivedForGems, VideoRequested, LedOn };
  struct Case {
    const char* name;
    bool duringVideoOffer;
    engine::KeyCode key;
    Outcome expected;
  };
  // Each key is tried in both phases, and the allowed sets are opposite: V works only during the
  // offer, the other three only after it. All rows share one launched game and run in this order.
  const Case cases[] = {
      {"R during the offer", true, engine::KeyCode::R, Outcome::Nothing},
      {"Escape during the offer", true, engine::KeyCode::Escape, Outcome::Nothing},
      {"Return during the offer", true, engine::KeyCode::Return, Outcome::Nothing},
      {"V during the offer", true, engine::KeyCode::V, Outcome::VideoRequested},
      {"R after the offer", false, engine::KeyCode::R, Outcome::RevivedForGems},
      {"Escape after the offer", false, engine::KeyCode::Escape, Outcome::LedOn},
      {"Return after the offer", false, engine::KeyCode::Return, Outcome::LedOn},
      {"V after the offer", false, engine::KeyCode::V, Outcome::Nothing},
  };
  player->SetGems(100);
  Launch();
  VideoReady();
  int ledOn = 0;
  gameOver->ExitPressedAddListener([&] { ++ledOn; });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The rows before leave the game in different states. After "next" it is back at the start
    // screen and a run can simply be started; otherwise the old run is thrown away and a new one
    // begun.
    if (state() == GS::PreGame) {  // "next" led out to the menu
      StartRun();
    } else {
      manager->ResetGame(false);
      manager->RestartGame();
      StepSeconds(1.5f);
    }
    ASSERT_EQ(state(), GS::Game);
    DieAndWaitForLayout();
    // Waits until the countdown is just over, which moves the panel from the offer to its later
    // buttons.
    if (!c.duringVideoOffer) StepSeconds(GameOverScreen::SECONDS_ADS_TIMER + 0.2f);
    // Makes sure the panel really is in the phase the row names; a key without effect would
    // otherwise prove nothing.
    ASSERT_EQ(Shown(gameOver->reviveAdsButton), c.duringVideoOffer);
    ASSERT_EQ(Shown(gameOver->nextButton), !c.duringVideoOffer);

    // Gems, video requests and exits all add up over the rows, so each is compared with its value
    // just before the key.
    const int gems = player->gems;
    const std::size_t shows = fakes.ads->shows.size();
    const int ledOnBefore = ledOn;
    // Held for one frame and released on the next, so that the following row's press counts as a
    // new one.
    input->InjectKey(c.key, true);
    Step();
    input->InjectKey(c.key, false);
    Step();
    Outcome outcome = Outcome::Nothing;
    // A gems revive needs both signs, a living worm and a smaller wallet; either alone falls
    // through to the next checks.
    if (!worm()->IsDead() && player->gems < gems) outcome = Outcome::RevivedForGems;
    else if (fakes.ads->shows.size() > shows) outcome = Outcome::VideoRequested;
    else if (ledOn > ledOnBefore) outcome = Outcome::LedOn;
    // Compared as numbers so that a failure prints readable values for the enum.
    EXPECT_EQ(static_cast<int>(outcome), static_cast<int>(c.expected));
    // Ends the requested video without a revive, so it is not still open when the next row starts
    // its run.
    if (outcome == Outcome::VideoRequested) fakes.ads->RaiseClosed(AD_UNIT);  // no reward
    StepSeconds(1.0f);  // a collect flight or a fade runs out
  }
}

}  // namespace
}  // namespace quimbly::test
