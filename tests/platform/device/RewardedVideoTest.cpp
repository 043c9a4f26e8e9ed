/*
 * Checks the built-in rewarded video at two levels: the player alone, with its clock moved by
 * Poll, and its card drawn in an offscreen scene with touch input. Record turns the player's
 * notifications into lines of text in a shared list, and Take empties that list, so a test
 * compares exactly what came since its last look. The tests follow the order the player needs: set
 * the key, initialise, wait, load, wait, show, let the countdown run, close. Notifications wait
 * for a later Poll, so a check needs a Run or a frame first.
 */
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DeviceFixture.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/device/AdCard.h"
#include "platform/device/BuiltInRewardedVideo.h"
#include "platform/device/DeviceSystem.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Image.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"

namespace engine::test {
namespace {

using Events = std::vector<std::string>;

constexpr const char* UNIT = "0123456789abcdef";

// A fill rate of 1 makes loads succeed, and the fixed seed makes their outcomes repeatable. Tests
// that count seconds rely on these delays, so a change here moves their expected steps.
RewardedVideoSettings TestSettings() {
  RewardedVideoSettings s;
  s.sdkKey = "test-key";
  s.rewardedAdUnitId = UNIT;
  s.fillRate = 1.0f;
  s.initDelaySeconds = 0.1f;
  s.loadDelaySeconds = 0.2f;
  s.videoSeconds = 5.0f;
  s.seed = 7;
  return s;
}

// Every notification of the SDK as a line of text, in the order raised.
void Record(RewardedVideoSdk& sdk, Events& out) {
  // The listeners keep a reference to out, so the list must still exist whenever a notification is
  // raised.
  sdk.onSdkInitialized.AddListener([&out] { out.push_back("initialised"); });
  sdk.onRewardedAdLoaded.AddListener([&out](const std::string&) { out.push_back("loaded"); });
  sdk.onRewardedAdLoadFailed.AddListener(
      [&out](const std::string&, int code) { out.push_back("load failed " + std::to_string(code)); });
  sdk.onRewardedAdDisplayFailed.AddListener(
      [&out](const std::string&, int code) { out.push_back("display failed " + std::to_string(code)); });
  sdk.onRewardedAdDisplayed.AddListener([&out](const std::string&) { out.push_back("displayed"); });
  sdk.onRewardedAdClicked.AddListener([&out](const std::string&) { out.push_back("clicked"); });
  sdk.onRewardedAdReceivedReward.AddListener([&out](const std::string& unit, const AdReward& r) {
    // One "Reward" for the expected unit reads "reward Reward x1". Another unit adds a suffix,
    // which makes the exact comparisons fail.
    out.push_back("reward " + r.label + " x" + std::to_string(r.amount) + (unit == UNIT ? "" : " (other unit)"));
  });
  sdk.onRewardedAdClosed.AddListener([&out](const std::string&) { out.push_back("closed"); });
}

// The swap leaves the caller's list empty, so a later check does not see these lines again.
Events Take(Events& events) {
  Events out;
  out.swap(events);
  return out;
}

// The player without a scene: its clocks run on Poll(nullptr, seconds).
class RewardedVideoPlayerTest : public DeviceTest {
 protected:
  // May be called again within a test: the new player replaces the old one and reports into the
  // same list, which is not cleared here.
  void Make(RewardedVideoSettings settings = TestSettings()) {
    player = std::make_unique<BuiltInRewardedVideo>(std::move(settings));
    Record(*player, events);
  }
  void Run(float seconds) { player->Poll(nullptr, seconds); }
  void Start() {
    player->SetSdkKey(player->settings().sdkKey);
    player->InitializeSdk();
  }
  // Each one-second run is well past the delays of TestSettings, 0.1 s to initialise and 0.2 s to
  // load. The list is cleared at the end so that a test starts with the showing itself.
  void MakeReady() {
    Start();
    Run(1.0f);
    player->LoadRewardedAd(UNIT);
    Run(1.0f);
    ASSERT_TRUE(player->IsRewardedAdReady(UNIT));
    events.clear();
  }
  // One load to its end; true when a video came. A loaded video is watched to make room.
  bool LoadOnce() {
    player->LoadRewardedAd(UNIT);
    // Runs for exactly the load delay, so the answer must have arrived by the end of it.
    Run(player->settings().loadDelaySeconds);
    const Events e = Take(events);
    // Whatever is not a success must be the 204 failure; another code, or no answer at all, fails
    // the test.
    if (e != Events{"loaded"}) {
      EXPECT_EQ(e, Events{"load failed 204"});
      return false;
    }
    player->ShowRewardedAd(UNIT);
    Run(player->settings().videoSeconds);
    EXPECT_TRUE(player->SimulateClose());
    // The close is reported by the next Poll. Without this step the reward and closed lines would
    // turn up in the following load's events and be taken for a wrong answer.
    Run(0.0f);
    events.clear();
    return true;
  }

  std::unique_ptr<BuiltInRewardedVideo> player;
  Events events;
};

TEST_F(RewardedVideoPlayerTest, TheSdkStartsOnlyWithItsKey) {
  Make();
  player->InitializeSdk();  // the settings carry the key, but nobody gave it to the SDK
  Run(1.0f);
  EXPECT_TRUE(Logged("error: Ads: no SDK key set"));
  EXPECT_FALSE(player->IsInitialized());
  player->LoadRewardedAd(UNIT);
  Run(0.0f);
  // A load before initialisation is answered with code -1, through the same notification as other
  // failed loads.
  EXPECT_EQ(Take(events), Events{"load failed -1"});

  player->SetSdkKey("late-key");
  player->InitializeSdk();
  Run(0.05f);
  EXPECT_TRUE(events.empty());  // still initialising
  // 0.05 s and 0.06 s make 0.11 s, just past the initialisation delay of 0.1 s.
  Run(0.06f);
  EXPECT_EQ(Take(events), Events{"initialised"});
  // Initialising a second time raises no second notification.
  player->InitializeSdk();
  Run(1.0f);
  EXPECT_TRUE(events.empty());
  player->LoadRewardedAd("ffffffffffffffff");
  Run(0.0f);
  // Code -2 is for a unit other than the one in the settings.
  EXPECT_EQ(Take(events), Events{"load failed -2"});
  EXPECT_FALSE(player->IsRewardedAdReady("ffffffffffffffff"));
}

TEST_F(RewardedVideoPlayerTest, LoadsSucceedAsOftenAsTheFillRateSays) {
  struct Case {
    float fillRate;
    int minLoaded, maxLoaded;
  };
  // Rates 1 and 0 have exact results over 40 loads. At 0.5 about 20 are expected, and 10 to 30
  // leaves a wide margin, so the case does not hang on the number sequence of one seed.
  const Case cases[] = {{1.0f, 40, 40}, {0.0f, 0, 0}, {0.5f, 10, 30}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fillRate);
    RewardedVideoSettings s = TestSettings();
    s.fillRate = c.fillRate;
    s.videoSeconds = 0.1f;
    Make(s);
    Start();
    Run(1.0f);
    events.clear();
    std::vector<bool> outcomes;
    // The outcomes are kept in order, not just counted, because the second pass compares load by
    // load.
    for (int i = 0; i < 40; ++i) outcomes.push_back(LoadOnce());
    const int loaded = static_cast<int>(std::count(outcomes.begin(), outcomes.end(), true));
    EXPECT_GE(loaded, c.minLoaded);
    EXPECT_LE(loaded, c.maxLoaded);

    // The same seed gives the same outcomes.
    Make(s);
    Start();
    Run(1.0f);
    events.clear();
    for (int i = 0; i < 40; ++i) EXPECT_EQ(LoadOnce(), outcomes[static_cast<std::size_t>(i)]) << "load " << i;
  }
}

TEST_F(RewardedVideoPlayerTest, AVideoPaysOnlyAfterItsCountdownThenCloses) {
  Make();
  MakeReady();
  player->ShowRewardedAd(UNIT, "Revive");
  EXPECT_TRUE(player->IsShowing());
  EXPECT_FALSE(player->IsRewardedAdReady(UNIT));  // the loaded video is used up
  EXPECT_TRUE(events.empty());                    // notifications come from Poll only
  // A step of zero seconds delivers waiting notifications without moving the countdown, which is
  // why the full 5 seconds remain below.
  Run(0.0f);
  EXPECT_EQ(Take(events), Events{"displayed"});
  EXPECT_FLOAT_EQ(player->RemainingSeconds(), 5.0f);

  // 4.9 of the 5 seconds have passed, so the button is still hidden and a close is refused. The
  // refused close must leave nothing behind for the next Poll.
  Run(4.9f);
  EXPECT_FALSE(player->IsCloseButtonShown());
  EXPECT_FALSE(player->SimulateClose());  // no leaving early
  Run(0.0f);
  EXPECT_TRUE(events.empty());
  EXPECT_TRUE(player->IsShowing());

  Run(0.1f);
  EXPECT_TRUE(player->IsCloseButtonShown());
  EXPECT_TRUE(player->SimulateClose());
  EXPECT_FALSE(player->SimulateClose());  // once
  EXPECT_TRUE(events.empty());
  Run(0.0f);
  // The reward comes before the close, so a closed listener can already know whether the player
  // was paid.
  EXPECT_EQ(Take(events), (Events{"reward Reward x1", "closed"}));
  EXPECT_FALSE(player->IsShowing());
  EXPECT_FALSE(player->IsRewardedAdReady(UNIT));
}

TEST_F(RewardedVideoPlayerTest, ShowingWithoutAReadyVideoFailsToDisplay) {
  Make();
  Start();
  Run(1.0f);
  events.clear();
  player->ShowRewardedAd(UNIT);
  Run(0.0f);
  // Code -3 means that no video was ready.
  EXPECT_EQ(Take(events), Events{"display failed -3"});
  EXPECT_FALSE(player->IsShowing());

  player->LoadRewardedAd(UNIT);
  Run(1.0f);
  player->ShowRewardedAd(UNIT);
  // The second call comes while the first video is showing and gets code -4. It does not disturb
  // the first, whose "displayed" still arrives ahead of the failure.
  player->ShowRewardedAd(UNIT);
  Run(0.0f);
  EXPECT_EQ(Take(events), (Events{"loaded", "displayed", "display failed -4"}));
}

TEST_F(RewardedVideoPlayerTest, TheNextVideoLoadsAfterTheCloseAndNotInsideIt) {
  Make();
  MakeReady();
  player->ShowRewardedAd(UNIT);
  player->LoadRewardedAd(UNIT);  // during the video: waits for its close
  // A second request, made from inside the closed notification. Together with the one made during
  // the video it must lead to a single load.
  player->onRewardedAdClosed.AddListener([this](const std::string&) { player->LoadRewardedAd(UNIT); });
  Run(5.0f);
  ASSERT_TRUE(player->SimulateClose());
  Run(0.0f);
  // No "loaded" may appear in the Poll that reports the close, since the load delay starts there.
  // The two steps of 0.1 s that follow add up to that 0.2 s delay.
  EXPECT_EQ(Take(events), (Events{"displayed", "reward Reward x1", "closed"}));
  EXPECT_FALSE(player->IsRewardedAdReady(UNIT));
  Run(0.1f);
  EXPECT_TRUE(events.empty());
  Run(0.1f);
  EXPECT_EQ(Take(events), Events{"loaded"});  // one load, one answer
  EXPECT_TRUE(player->IsRewardedAdReady(UNIT));
}

// The card in a drawn scene with input and an interface underneath: a full-screen red button.
class RewardedVideoCardTest : public DeviceTest {
 protected:
  static constexpr int W = 540, H = 960;
  static constexpr float FRAME = 1.0f / 60.0f;

  RewardedVideoCardTest() {
    AssetsFolder::SetOverride(QUIMBLY_ASSETS_DIR);  // the card's font
    device = RenderDevice::CreateOffscreen(W, H);
    scene = std::make_unique<Scene>();
    Populate(*scene);
    RewardedVideoSettings s = TestSettings();
    s.videoSeconds = 1.0f;
    auto owned = std::make_unique<BuiltInRewardedVideo>(s);
    // Devices takes ownership below, so this plain pointer is for the tests' access and must not
    // be deleted.
    player = owned.get();
    Record(*player, events);
    Devices::SetRewardedVideoSdk(std::move(owned));
  }
  ~RewardedVideoCardTest() override {
    // Taken down in the reverse order of the constructor: the devices, the scene, then the assets
    // folder.
    Devices::Reset();
    scene.reset();
    AssetsFolder::ClearOverride();
  }

  // Used for the first scene and again for its replacement. It points input at the new scene's
  // system, so Tap reaches the scene now running, while buttonClicks carries on counting.
  void Populate(Scene& s) {
    input = s.AddSystem<InputSystem>();
    s.AddSystem<ui::UISystem>();
    s.AddSystem<RenderSystem>(device)->SetBackground({0.0f, 1.0f, 0.0f, 1.0f});
    DeviceSystem::For(s);
    GameObject* canvas = s.CreateGameObject("Canvas");
    canvas->AddComponent<ui::RectTransform>();
    canvas->AddComponent<ui::CanvasScaler>();
    canvas->AddComponent<ui::Canvas>();
    GameObject* button = s.CreateGameObject("Play", &canvas->transform());
    auto* rect = button->AddComponent<ui::RectTransform>();
    // Anchors at opposite corners with a size delta of zero stretch the button over the whole
    // canvas. An uncovered pixel is then red, and green would mean the button was not drawn.
    rect->SetAnchors(glm::vec2(0.0f), glm::vec2(1.0f));
    rect->SetSizeDelta(glm::vec2(0.0f));
    button->AddComponent<ui::Image>()->color = {1.0f, 0.0f, 0.0f, 1.0f};
    button->AddComponent<ui::Button>()->onClick.AddListener([this] { ++buttonClicks; });
  }

  // Screenshots for a person to look at, under the build folder.
  static void Keep(const Image& picture, const std::string& name) {
    const auto path = std::filesystem::path(QUIMBLY_BINARY_DIR) / "screenshots" / "device" / (name + ".png");
    std::string error;
    EXPECT_TRUE(SavePng(picture, path, &error)) << error;
  }

  Image Frame() {
    scene->Tick(FRAME);
    return device->ReadContent();
  }
  // The condition is tested before each tick, so one that already holds costs no frame. The
  // default of 600 frames is 10 seconds at 60 per second, and running out of them fails the test.
  void StepUntil(const std::function<bool()>& done, int maxFrames = 600) {
    for (int i = 0; i < maxFrames && !done(); ++i) scene->Tick(FRAME);
    ASSERT_TRUE(done());
  }
  // Two frames are run so that the effects of the tap, clicks as well as notifications, are there
  // when the test looks.
  void Tap(glm::vec2 screen) {
    input->InjectTap(0, screen);
    Frame();
    Frame();
  }

  std::shared_ptr<RenderDevice> device;
  std::unique_ptr<Scene> scene;
  InputSystem* input = nullptr;
  BuiltInRewardedVideo* player = nullptr;
  Events events;
  int buttonClicks = 0;
};

// Colours compared with a little tolerance (8-bit rounding).
bool Near(glm::vec4 a, glm::vec4 b) {
  // Alpha is compared too. A tolerance of 0.03 is between 7 and 8 steps of 1/255.
  for (int i = 0; i < 4; ++i)
    if (std::abs(a[i] - b[i]) > 0.03f) return false;
  return true;
}

// The colours expected on screen. CARD and CLOSE_BUTTON have to match what the card draws, so a
// change of its look needs a change here.
const glm::vec4 RED{1.0f, 0.0f, 0.0f, 1.0f};
const glm::vec4 CARD{0.05f, 0.05f, 0.08f, 1.0f};
const glm::vec4 CLOSE_BUTTON{0.92f, 0.92f, 0.94f, 1.0f};

TEST_F(RewardedVideoCardTest, TheCardCoversEverythingTakesTheTouchesAndClosesAfterItsCountdown) {
  const glm::vec2 centre{W / 2.0f, H / 2.0f};
  Tap(centre);
  ASSERT_EQ(buttonClicks, 1);  // the interface works before any video

  player->SetSdkKey("test-key");
  player->InitializeSdk();
  StepUntil([&] { return player->IsInitialized(); });
  player->LoadRewardedAd(UNIT);
  StepUntil([&] { return player->IsRewardedAdReady(UNIT); });
  events.clear();

  player->ShowRewardedAd(UNIT, "DoubleChest");
  Image picture = Frame();
  EXPECT_EQ(Take(events), Events{"displayed"});
  // A point near the left edge at half height, where the red button would show if the card did not
  // reach the sides.
  EXPECT_TRUE(Near(picture.Pixel(10, H / 2), CARD));
  Keep(picture, "rewarded_video_countdown");
  const glm::vec2 close = player->CloseButtonScreenPosition();
  const RectF closeBox = AdCardLayout::For({W, H}).close;
  // Takes the sample 3 pixels inside the box's corner. The same point is read before and after the
  // countdown, so the button's appearance is what makes the difference.
  const glm::ivec2 buttonCorner{static_cast<int>(closeBox.x + 3), static_cast<int>(closeBox.y + 3)};
  EXPECT_FALSE(Near(picture.Pixel(buttonCorner.x, buttonCorner.y), CLOSE_BUTTON));  // not yet

  Tap(centre);  // on the card: the advertiser's click, not the button underneath
  Tap(close);   // where the close button will be: no close during the countdown
  EXPECT_EQ(buttonClicks, 1);
  // Both taps count as clicks on the card, even the one at the close button's place, because that
  // button does not exist yet for touches.
  EXPECT_EQ(Take(events), (Events{"clicked", "clicked"}));
  EXPECT_TRUE(player->IsShowing());

  StepUntil([&] { return player->IsCloseButtonShown(); });
  picture = Frame();
  EXPECT_TRUE(Near(picture.Pixel(buttonCorner.x, buttonCorner.y), CLOSE_BUTTON));
  Keep(picture, "rewarded_video_close");
  Tap(close);
  EXPECT_EQ(Take(events), (Events{"reward Reward x1", "closed"}));
  EXPECT_FALSE(player->IsShowing());
  EXPECT_EQ(buttonClicks, 1);

  picture = Frame();
  EXPECT_TRUE(Near(picture.Pixel(10, H / 2), RED));  // the card is gone
  // Closing must also remove the card's object from the scene, not merely stop drawing it.
  EXPECT_EQ(scene->Find("Rewarded video"), nullptr);
  Tap(centre);
  EXPECT_EQ(buttonClicks, 2);  // and touches reach the interface again
}

TEST_F(RewardedVideoCardTest, TheCountdownRunsOnRealTimeWhileTheGameIsPaused) {
  player->SetSdkKey("test-key");
  player->InitializeSdk();
  StepUntil([&] { return player->IsInitialized(); });
  player->LoadRewardedAd(UNIT);
  StepUntil([&] { return player->IsRewardedAdReady(UNIT); });
  scene->time().timeScale = 0.0f;
  player->ShowRewardedAd(UNIT);
  // With a time scale of 0 a countdown on game time would stand still. The video lasts 1 second,
  // or 60 frames, so a limit of 70 leaves ten to spare.
  StepUntil([&] { return player->IsCloseButtonShown(); }, 70);
}

TEST_F(RewardedVideoCardTest, TheCardFollowsTheGameIntoTheNextScene) {
  player->SetSdkKey("test-key");
  player->InitializeSdk();
  StepUntil([&] { return player->IsInitialized(); });
  player->LoadRewardedAd(UNIT);
  StepUntil([&] { return player->IsRewardedAdReady(UNIT); });
  events.clear();
  player->ShowRewardedAd(UNIT);
  Frame();
  ASSERT_NE(scene->Find("Rewarded video"), nullptr);

  // Resetting first leaves a moment with no scene at all; assigning the new one directly would
  // build it before the old one went. The player survives because Devices owns it, not the scene.
  scene.reset();  // the scene goes while the video plays
  scene = std::make_unique<Scene>();
  Populate(*scene);
  const Image picture = Frame();
  // One frame is enough for the card to appear in the new scene without another ShowRewardedAd.
  EXPECT_NE(scene->Find("Rewarded video"), nullptr);
  EXPECT_TRUE(Near(picture.Pixel(10, H / 2), CARD));
  StepUntil([&] { return player->IsCloseButtonShown(); });
  Tap(player->CloseButtonScreenPosition());
  // "displayed" stands here once although the card appeared in two scenes: moving it must not
  // announce the video again.
  EXPECT_EQ(Take(events), (Events{"displayed", "reward Reward x1", "closed"}));
}

}  // namespace
}  // namespace engine::test
