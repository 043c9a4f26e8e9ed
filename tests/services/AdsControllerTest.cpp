// The rewarded-video door: start-up, load retries, requests with their callbacks, muting.
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "ServicesTestScene.h"
#include "audio/SoundManager.h"
#include "game_flow/GameManager.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/GameObject.h"
#include "platform/core/Preferences.h"
#include "platform/device/BuiltInRewardedVideo.h"
#include "platform/device/Devices.h"
#include "screens/Messages.h"
#include "services/AdsController.h"
#include "services/InternetReachabilityAdsInitializator.h"
#include "services/NoInternetPopup.h"
#include "services/ServicesBuilder.h"
#include "platform/device/DeviceSettings.h"
#include "platform/device/DeviceSystem.h"

namespace quimbly::test {
namespace {

using ::testing::ElementsAre;
using Placement = AdsController::Placement;

// What a requester sees: its callbacks in order, and the busy flag its buttons would carry.
struct Requester {
  std::vector<std::string> calls;
  // Cleared only by the fail callback, which also arrives after a rewarded video and so serves as
  // the release.
  bool busy = false;

  void Ask(AdsController& ads, const std::string& placement = "Revive") {
    // Set before the request, because with no video ready the fail callback runs before
    // ShowRewardedVideo() returns. Set afterwards, the flag would stay true for a request that is
    // already over.
    busy = true;
    ads.ShowRewardedVideo(
        placement, [this] { calls.push_back("success"); },
        [this] {
          calls.push_back("fail");
          busy = false;
        });
  }
};

// Records what the controller tells the rest of the game: availability changes in one list, show
// and click events in order in another. The listeners are added before any controller exists, so
// notices from its start-up are recorded too. Tests that start with a ready video clear the
// availability list first when they check it exactly.
class AdsControllerTest : public ServicesTestScene {
 protected:
  AdsControllerTest() {
    AdsController::OnRewardedVideoAvailableAddListener([this](bool ready) { available.push_back(ready); }, &watcher);
    AdsController::OnRewardedVideoShowAddListener([this] { events.push_back("show"); }, &watcher);
    AdsController::OnRewardedVideoClickAddListener([this](const std::string& p) { events.push_back("click " + p); },
                                                    &watcher);
  }

  // Reads the level back from the mixer itself: -80 dB is silence and 0 dB is the unmuted level.
  float BaseDb() const {
    float db = 0.0f;
    sound->baseMixer->GetFloat("Volume", db);
    return db;
  }
  // Tests compare this count before and after a step, so earlier loads do not matter.
  std::size_t Loads() const { return devices.ads->loads.size(); }

  engine::Object watcher;  // owns the test's listeners: they end with the test
  std::vector<bool> available;
  std::vector<std::string> events;
};

TEST_F(AdsControllerTest, PlacementsAreNamedAsRequestersPassThem) {
  struct Case {
    Placement placement;
    // The numbers are pinned as well as the names, so reordering the enum fails here.
    int value;
    const char* name;
  } cases[] = {{Placement::TailIncrease, 0, "TailIncrease"}, {Placement::Rubies, 1, "Rubies"},
               {Placement::DoubleRuby, 2, "DoubleRuby"},     {Placement::DoubleChest, 3, "DoubleChest"},
               {Placement::Revive, 4, "Revive"},             {Placement::VideoEgg, 5, "VideoEgg"},
               {Placement::StartGameWormhole, 6, "StartGameWormhole"}};
  for (const Case& c : cases) {
    EXPECT_EQ(static_cast<int>(c.placement), c.value);
    EXPECT_STREQ(AdsController::PlacementName(c.placement), c.name);
  }
  // A value past the last placement yields an empty string, not a null pointer.
  EXPECT_STREQ(AdsController::PlacementName(static_cast<Placement>(7)), "");

  AdsController* ads = StartedAdsWithVideo();
  // The overload taking the enum has to reach the SDK under the same name that a string request
  // would use.
  ads->ShowRewardedVideo(Placement::DoubleChest, {}, {});
  ASSERT_EQ(devices.ads->shows.size(), 1u);
  EXPECT_EQ(devices.ads->shows[0].placement, "DoubleChest");
  EXPECT_EQ(devices.ads->shows[0].adUnitId, AD_UNIT);
  EXPECT_EQ(ads->RewardID(), AD_UNIT);
}

TEST_F(AdsControllerTest, StartUpGivesTheKeyAndLoadsOnceInitialised) {
  AddAdsController();
  Step();
  EXPECT_EQ(devices.ads->sdkKey, SDK_KEY);
  EXPECT_EQ(devices.ads->initializeCalls, 1);
  // Loading waits for the SDK's initialised notice; asking for the key and the start alone must
  // not trigger it.
  EXPECT_EQ(Loads(), 0u);
  devices.ads->RaiseInitialized();
  EXPECT_THAT(devices.ads->loads, ElementsAre(AD_UNIT));
  devices.ads->RaiseLoaded(AD_UNIT);
  EXPECT_THAT(available, ElementsAre(true));
  EXPECT_TRUE(AdsController::Instance()->IsRewardedVideoAvaliable());
}

TEST_F(AdsControllerTest, AnSdkStartedBeforeTheSceneLoadsAtOnce) {
  // No initialised notice will come in this case, so the controller has to look at the flag itself
  // and load straight away, without initialising a second time.
  devices.ads->initialized = true;
  AddAdsController();
  Step();
  EXPECT_EQ(devices.ads->initializeCalls, 0);
  EXPECT_THAT(devices.ads->loads, ElementsAre(AD_UNIT));
}

TEST_F(AdsControllerTest, FailedLoadsAreRetriedAfterGrowingDelays) {
  AdsController* ads = AddAdsController();
  Step();
  devices.ads->RaiseInitialized();
  // The delay doubles with each failure in a row, 2 to the power of the attempt, and stops growing
  // at 64 s: the sixth failure reaches 64 and the seventh stays there.
  const float delays[] = {2, 4, 8, 16, 32, 64, 64};
  for (float delay : delays) {
    const std::size_t before = Loads();
    devices.ads->RaiseLoadFailed(AD_UNIT);
    // Each delay is bracketed by a quarter second. For 2 s, nothing may be loaded at 1.75 s and
    // exactly one load must have followed by 2.25 s. Steps of 0.25 s are exact in binary, so the
    // long waits gather no rounding error.
    StepSeconds(delay - 0.25f, 0.25f);
    EXPECT_EQ(Loads(), before) << "retried before " << delay << " s";
    StepSeconds(0.5f, 0.25f);
    EXPECT_EQ(Loads(), before + 1) << "not retried after " << delay << " s";
  }
  // The attempt count keeps rising after the delay has reached its cap.
  EXPECT_EQ(ads->RewardRetryAttempt(), 7);
  // A success starts the count again.
  devices.ads->RaiseLoaded(AD_UNIT);
  EXPECT_EQ(ads->RewardRetryAttempt(), 0);
  const std::size_t before = Loads();
  devices.ads->RaiseLoadFailed(AD_UNIT);
  // Back to the first delay of 2 s, not another 64.
  StepSeconds(2.25f, 0.25f);
  EXPECT_EQ(Loads(), before + 1);
  // The eight failed loads reported nothing; only the one success did.
  EXPECT_THAT(available, ElementsAre(true));
}

TEST_F(AdsControllerTest, AWatchedVideoRewardsThenReleasesTheRequester) {
  AdsController* ads = StartedAdsWithVideo();
  // Drops the availability notice from the start, so that the list later holds only what closing
  // the video reports.
  available.clear();
  Requester requester;
  requester.Ask(*ads);
  EXPECT_THAT(events, ElementsAre("show", "click Revive"));
  EXPECT_TRUE(requester.calls.empty());  // nothing until the SDK reports back
  EXPECT_EQ(BaseDb(), -80.0f);           // muted while the video plays...
  EXPECT_FALSE(sound->SoundEnabled());
  EXPECT_EQ(engine::Preferences::GetInt("sound"), 1);  // ...without touching the stored switch

  devices.ads->RaiseReward(AD_UNIT);
  EXPECT_THAT(requester.calls, ElementsAre("success"));
  // The reward notice alone brings the sound back, before the video is closed.
  EXPECT_TRUE(sound->SoundEnabled());
  EXPECT_EQ(BaseDb(), 0.0f);

  const std::size_t loads = Loads();
  devices.ads->RaiseClosed(AD_UNIT);
  // The close calls fail even though the reward was given. Requesters must therefore treat it as
  // the end of the request and not take the reward back.
  EXPECT_THAT(requester.calls, ElementsAre("success", "fail"));
  EXPECT_FALSE(requester.busy);
  EXPECT_THAT(available, ElementsAre(false));
  EXPECT_EQ(Loads(), loads + 1);  // the next video is asked for at once
  EXPECT_EQ(engine::Preferences::GetInt("sound"), 1);

  // The slots were emptied: a stray notice calls nobody.
  devices.ads->RaiseReward(AD_UNIT);
  devices.ads->RaiseClosed(AD_UNIT);
  EXPECT_EQ(requester.calls.size(), 2u);
}

TEST_F(AdsControllerTest, AVideoClosedEarlyGivesNoReward) {
  AdsController* ads = StartedAdsWithVideo();
  Requester requester;
  requester.Ask(*ads);
  // Displayed and clicked notices neither call the requester nor end the request, so the close
  // that follows still finds its callback.
  devices.ads->RaiseDisplayed(AD_UNIT);
  devices.ads->RaiseClicked(AD_UNIT);
  EXPECT_TRUE(requester.calls.empty());
  devices.ads->RaiseClosed(AD_UNIT);
  EXPECT_THAT(requester.calls, ElementsAre("fail"));
  EXPECT_FALSE(requester.busy);
  EXPECT_TRUE(sound->SoundEnabled());
}

TEST_F(AdsControllerTest, AVideoThatCannotBeShownReleasesTheRequester) {
  AdsController* ads = StartedAdsWithVideo();
  available.clear();
  Requester requester;
  requester.Ask(*ads);
  // Counted after the request, so the extra load below can only come from the failed display.
  const std::size_t loads = Loads();
  devices.ads->RaiseDisplayFailed(AD_UNIT);
  EXPECT_THAT(requester.calls, ElementsAre("fail"));
  EXPECT_FALSE(requester.busy);
  EXPECT_TRUE(sound->SoundEnabled());
  EXPECT_THAT(available, ElementsAre(false));  // the buttons learn that nothing is ready
  EXPECT_EQ(Loads(), loads + 1);
  devices.ads->RaiseReward(AD_UNIT);  // too late: that request is over
  EXPECT_THAT(requester.calls, ElementsAre("fail"));
}

TEST_F(AdsControllerTest, WithNoVideoReadyTheRequestFailsAtOnce) {
  AdsController* ads = AddAdsController();
  // The SDK is never reported as initialised here, so no video has been loaded when the request
  // comes.
  Step();
  Requester requester;
  requester.Ask(*ads);
  EXPECT_THAT(requester.calls, ElementsAre("fail"));
  EXPECT_FALSE(requester.busy);
  EXPECT_TRUE(events.empty());
  EXPECT_TRUE(devices.ads->shows.empty());
  EXPECT_TRUE(sound->SoundEnabled());
  ads->ShowRewardedVideo("Rubies", {}, {});  // absent callbacks are fine
}

TEST_F(AdsControllerTest, IDontWatchTVGrantsTheNextRequestWithoutAVideo) {
  AdsController* ads = StartedAdsWithVideo();
  // Arms a one-time grant that the next request uses up. That request gets success at once,
  // without the second call that follows a watched video, and raises no show or click event.
  ads->DontWatchTV();
  Requester requester;
  requester.Ask(*ads, "DoubleRuby");
  EXPECT_THAT(requester.calls, ElementsAre("success"));
  EXPECT_TRUE(events.empty());
  EXPECT_TRUE(devices.ads->shows.empty());
  EXPECT_TRUE(sound->SoundEnabled());
  EXPECT_FALSE(ads->DontWatchTVPending());
  ASSERT_FALSE(messages->ShownMessages().empty());
  EXPECT_EQ(messages->ShownMessages().back(), "I don't watch tv!");

  // Only one request: the next one shows a video again.
  requester.Ask(*ads);
  EXPECT_EQ(devices.ads->shows.size(), 1u);
}

TEST_F(AdsControllerTest, WithSoundOffNothingIsMutedOrTurnedBackOn) {
  // Turned off by the player before the video. The end of a video may only undo the controller's
  // own muting, so both the mixer and the stored switch must stay off afterwards.
  sound->ToggleSound();
  AdsController* ads = StartedAdsWithVideo();
  Requester requester;
  requester.Ask(*ads);
  devices.ads->RaiseReward(AD_UNIT);
  devices.ads->RaiseClosed(AD_UNIT);
  EXPECT_FALSE(sound->SoundEnabled());
  EXPECT_EQ(BaseDb(), -80.0f);
  EXPECT_EQ(engine::Preferences::GetInt("sound"), 0);
}

TEST_F(AdsControllerTest, TheLevelStaysQuietAfterAVideoOutsideGame) {
  // The video ends in a state other than the running game. Unmuting then brings back the base
  // mixer but leaves the in-game mixer at -80 dB.
  manager->SetGameState(GameState::TailScale);
  AdsController* ads = StartedAdsWithVideo();
  Requester requester;
  requester.Ask(*ads, "TailIncrease");
  devices.ads->RaiseReward(AD_UNIT);
  float db = 0.0f;
  sound->inGameMixer->GetFloat("Volume", db);
  EXPECT_EQ(db, -80.0f);
  EXPECT_EQ(BaseDb(), 0.0f);
}

TEST_F(AdsControllerTest, ANewerRequestTakesTheSlotsAndGoneRequestersAreSkipped) {
  AdsController* ads = StartedAdsWithVideo();
  Requester first;
  Requester second;
  first.Ask(*ads);
  devices.ads->ready = true;  // the SDK has another video at hand
  second.Ask(*ads);
  devices.ads->RaiseReward(AD_UNIT);
  devices.ads->RaiseClosed(AD_UNIT);
  // The replaced request hears nothing at all, not even a failure, because the controller keeps
  // one pair of callbacks at a time.
  EXPECT_TRUE(first.calls.empty());
  EXPECT_THAT(second.calls, ElementsAre("success", "fail"));

  // A requester destroyed while its video plays is not called back.
  engine::GameObject* screen = scene.CreateGameObject("Screen");
  int calls = 0;
  devices.ads->ready = true;
  // The last argument ties the callbacks to the screen object. Once that is destroyed and a frame
  // has passed, neither the reward nor the close may call them.
  ads->ShowRewardedVideo("VideoEgg", [&calls] { ++calls; }, [&calls] { ++calls; }, screen);
  scene.Destroy(screen);
  Step();
  devices.ads->RaiseReward(AD_UNIT);
  devices.ads->RaiseClosed(AD_UNIT);
  EXPECT_EQ(calls, 0);
}

// The desktop's built-in player, through its settings: with no fill every load fails and the
// controller keeps retrying on its schedule; with fill a video plays and pays out.
TEST_F(AdsControllerTest, TheBuiltInPlayerWithoutFillKeepsFailing) {
  engine::RewardedVideoSettings settings;
  settings.sdkKey = SDK_KEY;
  settings.rewardedAdUnitId = AD_UNIT;
  settings.fillRate = 0.0f;
  settings.initDelaySeconds = 0.5f;
  settings.loadDelaySeconds = 1.0f;
  // Replaces the fixture's fake before the controller is added, so that the controller starts up
  // against the built-in player.
  engine::Devices::SetRewardedVideoSdk(std::make_unique<engine::BuiltInRewardedVideo>(settings));
  AdsController* ads = AddAdsController();
  // Initialised at 0.5 s; each load takes 1 s; retries 2 s, then 4 s after a failure.
  StepSeconds(1.8f, 0.1f);
  EXPECT_EQ(ads->RewardRetryAttempt(), 1);  // first load failed at 1.5 s
  // The clock now reads 4.3 s. The load begun at 3.5 s fails at 4.5 s, so the count must still be
  // 1 here and 2 at 4.9 s. The next retry comes 4 s after that failure, at 8.5 s, and fails at 9.5
  // s, between the checks at 9.3 s and 9.9 s. Each check keeps at least 0.2 s of distance, two
  // frames, from the nearest failure.
  StepSeconds(2.5f, 0.1f);
  EXPECT_EQ(ads->RewardRetryAttempt(), 1);  // retried at 3.5 s, still loading at 4.3 s
  StepSeconds(0.6f, 0.1f);
  EXPECT_EQ(ads->RewardRetryAttempt(), 2);
  StepSeconds(4.4f, 0.1f);
  EXPECT_EQ(ads->RewardRetryAttempt(), 2);  // retried at 8.5 s, still loading at 9.3 s
  StepSeconds(0.6f, 0.1f);
  EXPECT_EQ(ads->RewardRetryAttempt(), 3);
  EXPECT_FALSE(ads->IsRewardedVideoAvaliable());
  Requester requester;
  requester.Ask(*ads);
  EXPECT_THAT(requester.calls, ElementsAre("fail"));
}

TEST_F(AdsControllerTest, TheBuiltInPlayerWithFillPaysOutAfterTheVideo) {
  engine::RewardedVideoSettings settings;
  settings.sdkKey = SDK_KEY;
  settings.rewardedAdUnitId = AD_UNIT;
  settings.fillRate = 1.0f;
  settings.videoSeconds = 1.0f;
  auto player = std::make_unique<engine::BuiltInRewardedVideo>(settings);
  // Taken before the move, since ownership then passes to the device registry. The pointer is good
  // only while this player stays installed there.
  engine::BuiltInRewardedVideo* video = player.get();
  engine::Devices::SetRewardedVideoSdk(std::move(player));
  AdsController* ads = AddAdsController();
  StepSeconds(2.5f, 0.1f);
  ASSERT_TRUE(ads->IsRewardedVideoAvaliable());
  EXPECT_THAT(available, ElementsAre(true));

  Requester requester;
  requester.Ask(*ads, "Revive");
  Step();
  EXPECT_TRUE(video->IsShowing());
  EXPECT_FALSE(sound->SoundEnabled());
  // Longer than the one-second video, so it has played to its end and the close below follows a
  // full viewing.
  StepSeconds(1.2f, 0.1f);
  ASSERT_TRUE(video->SimulateClose());
  Step();
  // The same order as with the fake SDK: the reward first, then the release.
  EXPECT_THAT(requester.calls, ElementsAre("success", "fail"));
  EXPECT_TRUE(sound->SoundEnabled());
  EXPECT_FALSE(video->IsShowing());
}

TEST_F(AdsControllerTest, TheSceneTakesItsSettingsFromTheConfigurationFiles) {
  ServicesObjects built = BuildServices(scene);
  EXPECT_TRUE(built.error.empty()) << built.error;
  const auto ads = engine::RewardedVideoSettings::Load();
  const auto services = engine::ServicesSettings::Load();
  // Both files have to load before their values are read. The expected values come from the files
  // themselves, so editing the configuration does not break this test.
  ASSERT_TRUE(ads && services);
  ASSERT_TRUE(built.adsController && built.internetReachabilityChecker && built.noInternetPopup);
  EXPECT_EQ(built.adsController->sdkKey, ads.value.sdkKey);
  EXPECT_EQ(built.adsController->RewardID(), ads.value.rewardedAdUnitId);
  EXPECT_EQ(built.internetReachabilityChecker->checkUrl, services.value.connectivityCheckUrl);
  EXPECT_EQ(built.internetReachabilityChecker->timeoutSeconds, services.value.timeoutSeconds);
  EXPECT_FALSE(built.noInternetPopup->gameObject().activeSelf());
  EXPECT_NE(scene.GetSystem<engine::DeviceSystem>(), nullptr);
  // The key reaches the SDK only when the controller starts in the first frame, not while the
  // scene is being built.
  Step();
  EXPECT_EQ(devices.ads->sdkKey, ads.value.sdkKey);
}

}  // namespace
}  // namespace quimbly::test
