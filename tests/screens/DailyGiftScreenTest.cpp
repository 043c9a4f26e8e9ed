// The daily gift popup in the real main scene, on the test clock: it opens on the start screen
// when a gift is due, shows the cycle, pays gems one by one or breaks the last day's egg, marks
// the day once, and closes. Pictures of the first day, the last day and the breaking egg go to
// build/screenshots/daily/ for a person to look at.
#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/TutorialDone.h"
#include "audio/AudioManager.h"
#include "cosmetics/screens/CameraDivingTransitionController.h"
#include "game_flow/GameManager.h"
#include "persistence/DailyRewardData.h"
#include "persistence/PlayerStuffData.h"
#include "platform/anim/render/RenderAnimationBindings.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Clock.h"
#include "platform/core/DataFolder.h"
#include "platform/core/Files.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/device/DeviceFakes.h"
#include "platform/device/Devices.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/render/Image.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "progress/DailyRewardsController.h"
#include "progress/PlayerStuff.h"
#include "scene/MainScene.h"
#include "screens/DailyGiftEntry.h"
#include "screens/DailyGiftLastEntry.h"
#include "screens/DailyGiftScreen.h"
#include "screens/TopPanelScreen.h"
#include "common/Screenshots.h"
#include "common/StartScreenPlay.h"

namespace quimbly::test {
namespace {

namespace fs = std::filesystem;
using Statuses = std::vector<bool>;
using engine::ui::RectTransform;

// Plays the real main scene against save files in a folder of the test's own. A test first writes
// the saves it needs, then calls Start(), which builds a scene that reads them. The folder and the
// clock outlive the scene, so a second Start() within one test acts as the player closing the game
// and opening it again.
class DailyGiftScreenTest : public ::testing::Test {
 protected:
  static constexpr float FRAME = 1.0f / 30.0f;

  // Folder and clock are in place before any scene exists, because the scene reads its saves and
  // the time while it is built. The folder carries the test's name, so two tests never share a
  // save.
  DailyGiftScreenTest() {
    engine::Random::InitState(7);
    engine::RegisterRenderAnimationBindings();
    folder = fs::path(QUIMBLY_BINARY_DIR) / "test-data" / "daily-gift" /
             ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // Saves left by an earlier run would otherwise decide which day of the cycle the test starts
    // on.
    fs::remove_all(folder);
    engine::DataFolder::SetOverride(folder);
    // Only a pointer is handed over; the clock stays a member here, so the destructor has to
    // uninstall it before the member dies.
    engine::LocalClock::Install(&clock);
  }
  // The scene goes first, while the devices, clock and folder it was built with are still there;
  // the global overrides are undone after it so the next test starts without them.
  ~DailyGiftScreenTest() override {
    scene.reset();
    engine::Screen::SetSafeAreaOverride({});
    engine::Devices::Reset();
    engine::LocalClock::Install(nullptr);
    engine::DataFolder::ClearOverride();
  }

  // The game starting now; with `draw`, into a phone-sized picture.
  void Start(bool draw = false) {
    // Without this the new scene would be built while the old one still lived, since assigning to
    // the pointer destroys the old scene only after make_unique has returned.
    scene.reset();
    fakes = engine::InstallFakeDevices();
    scene = std::make_unique<engine::Scene>();
    // Without `draw` there is no render system and `device` is not set, which is enough for tests
    // that check only state.
    if (draw) {
      device = engine::RenderDevice::CreateOffscreen(540, 960);
      scene->AddSystem<engine::RenderSystem>(device);
    }
    scene->AddSystem<engine::InputSystem>();
    scene->AddSystem<engine::TweenSystem>();
    scene->AddSystem<engine::AudioSystem>(true);
    engine::PhysicsSystem::Of(*scene);
    quimbly::test::MarkTutorialDone();  // a player past the tutorial: the start screen first
    // A failed ASSERT returns from Start() alone, not from the test that called it. It also needs
    // a function returning void, so Start() cannot hand back a result.
    ASSERT_EQ(BuildMainScene(*scene).error, "");
    gift = scene->FindObjectOfType<DailyGiftScreen>(true);
    rewards = DailyRewardsController::Instance();
    player = PlayerStuff::Instance();
    ASSERT_NE(gift, nullptr);
    ASSERT_NE(rewards, nullptr);
    collected.clear();
    // The event is static and outlives each scene, so the listener is tied to this scene's popup.
    // Tests that start twice and still expect a single {5} depend on the earlier listener being
    // gone with its popup.
    DailyGiftScreen::onRewardCollected.AddListener([this](int day) { collected.push_back(day); }, gift);
    // The popup opens by itself within these frames; tests check IsOpen() straight after Start().
    Step(3);
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) scene->Tick(FRAME);
  }
  // Until the popup has closed; false after `seconds`.
  bool RunUntilClosed(float seconds = 8.0f) {
    // At 30 frames a second the default 8 seconds are about 240 steps. The loop ends early once
    // the popup closes, and a popup that is already closed returns true without a step.
    for (int i = 0; i < static_cast<int>(seconds / FRAME) && gift->IsOpen(); ++i) Step();
    return !gift->IsOpen();
  }
  // Call before Start(). Index 0 is day one, so {true, true, false, false, false} makes day three
  // the next gift. The due time is put one day before the test clock, so that gift is due at once.
  void WriteRewards(Statuses statuses) {
    DailyRewardData data = NewDailyRewardData();
    data.DailyRewardsStatuses = std::move(statuses);
    const engine::DateTime yesterday = clock.Now().AddDays(-1);
    data.nextRewardDateTime = DateTime{yesterday.ticks, DateTimeKind::Local};
    ASSERT_TRUE(SaveDailyRewardData(folder / "rewards.dat", data));
  }
  // Makes the player own every accessory of the given rarities. The ids come from the catalogue,
  // which is reached through a running scene, so a game is started just to read them. The owned
  // list is replaced, not extended, so repeated calls do not pile up.
  void OwnAccessoires(const std::vector<AccessoireRarity>& rarities) {
    // Read before the temporary game starts, so nothing that game saves ends up in the record
    // written back.
    PlayerStuffData data = LoadPlayerStuffData(folder / "player.dat").record;
    Start();  // for the catalogue
    std::vector<std::int32_t> owned;
    for (AccessoireRarity rarity : rarities)
      for (int id : player->accessoiresLibrary.GetAccessoiresOfRarity(rarity)) owned.push_back(id);
    data.availableAccessoires = owned;
    // The scene has to be gone before the save, so that anything it writes while closing cannot
    // overwrite the new list. From here `gift`, `rewards` and `player` point at destroyed objects
    // until Start() is called again.
    scene.reset();
    ASSERT_TRUE(SavePlayerStuffData(folder / "player.dat", data));
  }
  // Both helpers read the files, not the live objects, so they show what a restarted game would
  // find.
  DailyRewardData StoredRewards() const { return LoadDailyRewardData(folder / "rewards.dat").record; }
  PlayerStuffData StoredPlayer() const { return LoadPlayerStuffData(folder / "player.dat").record; }
  // Counts the key in the manager's whole list of played sounds; a test interested only in its own
  // sounds subtracts a count taken earlier.
  int Played(const char* key) const {
    const auto& keys = AudioManager::Instance()->PlayedKeys();
    return static_cast<int>(std::count(keys.begin(), keys.end(), key));
  }
  // Days count from one and the vector from zero: Entry(5) reads index 4. Day 0 would wrap round
  // to a huge index.
  DailyGiftEntry& Entry(int day) const { return *gift->dailyGiftEntries[static_cast<std::size_t>(day - 1)]; }
  // Needs Start(true) first, as the picture is read from the offscreen device.
  void Shot(const std::string& name) {
    SaveScreenshot(device->ReadContent(), "daily", name);
  }

  fs::path folder;
  // Begins at 20:00 and carries on across every Start() of a test; AdvanceDays makes the next gift
  // due.
  engine::TestClock clock{engine::DateTime::FromParts(2026, 3, 3, 20)};
  engine::FakeDevices fakes;
  std::shared_ptr<engine::RenderDevice> device;
  std::unique_ptr<engine::Scene> scene;
  // These three point into the current scene and are looked up again by each Start(). A pointer
  // copied out before a restart must not be used after it.
  DailyGiftScreen* gift = nullptr;
  DailyRewardsController* rewards = nullptr;
  PlayerStuff* player = nullptr;
  // Days reported as collected since the last Start(), in order; a day paid twice would show up
  // twice.
  std::vector<int> collected;
};

// No rewards file is written here, so this is a player's very first gift. Red marks today's card
// and purple a day still to come.
TEST_F(DailyGiftScreenTest, TheFirstStartOpensDayOneOverTheStartScreen) {
  Start(true);
  ASSERT_EQ(GameManager::Instance()->CurrentGameState(), GameState::PreGame);
  ASSERT_TRUE(gift->IsOpen());
  EXPECT_TRUE(CameraDivingTransitionController::Instance()->ScreensScrollBlocked());
  EXPECT_TRUE(Entry(1).Highlighted());
  EXPECT_EQ(Entry(1).labelImage->sprite(), gift->redLabel);
  EXPECT_TRUE(Entry(2).tomorrowLabel->activeSelf());
  EXPECT_EQ(Entry(5).labelImage->sprite(), gift->purpleLabel);
  Step(20);
  Shot("daily_gift_day1.png");

  // A tap on the start screen's play button behind does not start the run.
  scene->GetSystem<engine::InputSystem>()->InjectTap(0, PlayButtonPoint(*scene));
  // First the tap is handled, then the whole start fade is waited out. Checking sooner would pass
  // even if the tap had got through, because the run would not have begun yet.
  Step(3);
  Step(static_cast<int>(START_FADE_SECONDS / FRAME) + 1);
  EXPECT_EQ(GameManager::Instance()->CurrentGameState(), GameState::PreGame);
}

// With a notch the wallet bar comes down; the panel and its ribbon stay below it and above the
// gesture bar, whole.
TEST_F(DailyGiftScreenTest, WithANotchThePanelFitsBelowTheWalletBar) {
  // Of 960 pixels, 38.4 are cut off at the bottom and 806.4 remain, which leaves 115.2 cut off at
  // the top. It is set before Start() so the first layout already uses it.
  engine::Screen::SetSafeAreaOverride({0.0f, 0.04f * 960.0f, 540.0f, 0.84f * 960.0f});  // the picture's pixels
  Start(true);
  Step(10);
  Shot("daily_gift_notch.png");
  auto* top = scene->FindObjectOfType<TopPanelScreen>(true);
  ASSERT_TRUE(top && gift->panelFrame);
  // Corners: bottom-left, top-left, top-right, bottom-right (world units, y up).
  const auto frame = gift->panelFrame->GetWorldCorners();
  const auto bar = top->topPanelRectTransform->GetWorldCorners();
  const auto screen = RectTransform::Of(gift->gameObject())->GetWorldCorners();
  const float screenHeight = screen[1].y - screen[0].y;
  // The slack of a thousandth of the height, about one pixel here, absorbs rounding in the layout.
  EXPECT_LE(frame[1].y, bar[0].y + 0.001f * screenHeight) << "under the wallet bar";
  EXPECT_GE(frame[0].y, screen[0].y + 0.04f * screenHeight - 0.001f * screenHeight) << "above the gesture bar";
  EXPECT_LT(gift->panelFrame->transform().localScale().x, 1.0f) << "made smaller to fit";
}

// Covers the three looks of a card at once: green with a checkmark and faded gems for collected
// days, red and lit for today, purple for later days. Only the day right after today carries the
// tomorrow label.
TEST_F(DailyGiftScreenTest, DayThreeShowsTwoCollectedDaysTodayAndTomorrow) {
  WriteRewards({true, true, false, false, false});
  Start();
  ASSERT_TRUE(gift->IsOpen());
  for (int day : {1, 2}) {
    EXPECT_TRUE(Entry(day).checkmark->gameObject().activeSelf()) << day;
    EXPECT_EQ(Entry(day).labelImage->sprite(), gift->greenLabel) << day;
    EXPECT_FLOAT_EQ(Entry(day).gemsImage->color.a, DailyGiftEntry::COLLECTED_GEMS_ALPHA) << day;
  }
  EXPECT_EQ(Entry(3).labelImage->sprite(), gift->redLabel);
  EXPECT_TRUE(Entry(3).lightImage->gameObject().activeSelf());
  EXPECT_TRUE(Entry(3).Highlighted());
  int starsShown = 0;
  // A twinkling star can be shrunk to nothing on any one frame, so up to two seconds are watched
  // until a star larger than 0.01 turns up.
  for (int frame = 0; frame < 60 && starsShown == 0; ++frame) {
    Step();
    for (const auto& star : Entry(3).shineStars) starsShown += star->transform().localScale().x > 0.01f;
  }
  EXPECT_GT(starsShown, 0) << "the stars twinkle";
  EXPECT_TRUE(Entry(4).tomorrowLabel->activeSelf());
  EXPECT_FALSE(Entry(5).tomorrowLabel->activeSelf());
  for (int day : {4, 5}) {
    EXPECT_EQ(Entry(day).labelImage->sprite(), gift->purpleLabel) << day;
    EXPECT_FALSE(Entry(day).checkmark->gameObject().activeSelf()) << day;
    EXPECT_FALSE(Entry(day).Highlighted()) << day;
  }
}

TEST_F(DailyGiftScreenTest, ATenGemDayPaysEachGemAsItLandsAndClosesAfterTheCheckmark) {
  WriteRewards({true, false, false, false, false});
  Start();
  // Index 1 is day two. The amount is changed after Start() and before the tap, so collecting has
  // to read it from the config at that moment.
  rewards->dailyRewardsConfig.rubiesCount[1] = 10;
  const int before = player->Gems();
  std::vector<int> wallet;
  player->GemsChangedAddListener([&] { wallet.push_back(player->Gems()); }, gift);
  // Drops anything the listener may have been told on registering, so that exactly ten entries
  // mean ten gems.
  wallet.clear();
  const int crystals = Played("crystal");

  gift->OnCollectClick();
  gift->OnCollectClick();  // a second tap changes nothing
  bool markedBeforeClosing = false;
  for (int i = 0; i < 240 && gift->IsOpen(); ++i) {
    Step();
    // The file is read on every frame the popup is open, because the order is the point: the day
    // must be stored before the closing ends. GetDailyRewardStatus takes the day number, not an
    // index.
    if (gift->IsOpen() && StoredRewards().GetDailyRewardStatus(2)) markedBeforeClosing = true;
  }
  ASSERT_FALSE(gift->IsOpen());
  ASSERT_EQ(wallet.size(), 10u);
  // The wallet must rise by one per gem, from before + 1 to before + 10; one payment of ten would
  // give a single entry.
  for (int i = 0; i < 10; ++i) EXPECT_EQ(wallet[static_cast<std::size_t>(i)], before + i + 1);
  EXPECT_EQ(Played("crystal") - crystals, 10);
  EXPECT_EQ(collected, (std::vector<int>{2}));
  EXPECT_EQ(StoredPlayer().gems, before + 10) << "saved";
  EXPECT_EQ(StoredRewards().DailyRewardsStatuses, (Statuses{true, true, false, false, false}));
  EXPECT_TRUE(markedBeforeClosing) << "marked once paid, not only at the end of the closing animation";
  EXPECT_FALSE(CameraDivingTransitionController::Instance()->ScreensScrollBlocked());
  EXPECT_EQ(CameraDivingTransitionController::Instance()->CurrentActiveScreen(),
            CameraDivingTransitionController::ActiveScreen::StartScreen);
  EXPECT_FALSE(rewards->IsTimeForNextReward());
}

// The egg is of the first rarity, in the order video, common, rare, legendary, that still has an
// accessory the player lacks. Owning video, common and rare leaves legendary; owning all four
// turns the day into a gem day.
TEST_F(DailyGiftScreenTest, TheLastDayShowsTheFirstEggWithAnAccessoryLeftToGive) {
  const struct {
    std::vector<AccessoireRarity> owned;
    const char* text;  // "" : the gems look
  } cases[] = {
      {{}, "1 video egg"},
      {{AccessoireRarity::Video}, "1 common egg"},
      {{AccessoireRarity::Video, AccessoireRarity::Common, AccessoireRarity::Rare}, "1 legendary egg"},
      {{AccessoireRarity::Video, AccessoireRarity::Common, AccessoireRarity::Rare, AccessoireRarity::Legendary}, ""},
  };
  for (const auto& c : cases) {
    // Each case needs its own four collected days, since collecting the fifth empties the cycle.
    WriteRewards({true, true, true, true, false});
    OwnAccessoires(c.owned);
    Start();
    ASSERT_TRUE(gift->IsOpen()) << c.text;
    DailyGiftLastEntry* last = gift->lastEntry.Get();
    const bool egg = *c.text != '\0';
    EXPECT_EQ(gift->eggLayout->activeSelf(), egg) << c.text;
    EXPECT_EQ(gift->rubiesLayout->activeSelf(), !egg) << c.text;
    EXPECT_EQ(last->LastEntryStatus(), egg ? DailyGiftLastEntryStatus::Egg : DailyGiftLastEntryStatus::Rubies);
    if (egg) {
      EXPECT_EQ(gift->eggText->text(), c.text);
      int shown = 0;
      // Adds up the active flags, so a result of one means a single egg is visible and the others
      // are hidden.
      for (const auto& e : last->eggs) shown += e->gameObject().activeSelf();
      EXPECT_EQ(shown, 1) << c.text;
      continue;
    }
    // Every accessory owned: the fifth day pays its gems.
    const int before = player->Gems();
    gift->OnCollectClick();
    ASSERT_TRUE(RunUntilClosed());
    EXPECT_EQ(player->Gems(), before + rewards->dailyRewardsConfig.rubiesCount[4]);
    // Collecting the fifth day clears all five marks instead of leaving them true, so the next
    // gift is day one again.
    EXPECT_EQ(StoredRewards().DailyRewardsStatuses, (Statuses(5, false)));
  }
}

TEST_F(DailyGiftScreenTest, TheEggGivesANewAccessoryAndDivesIntoTheWardrobe) {
  WriteRewards({true, true, true, true, false});
  // With the video accessories owned the egg has to be a common one, which makes the rarity of the
  // random gift predictable.
  OwnAccessoires({AccessoireRarity::Video});
  Start(true);
  ASSERT_TRUE(gift->IsOpen());
  Step(20);
  Shot("daily_gift_day5_egg.png");
  const std::vector<int> ownedBefore = player->AvailableAccessoires();
  const int gemsBefore = player->Gems();
  gift->OnCollectClick();
  bool shotBreak = false;
  bool markedWhenGiven = false;
  for (int i = 0; i < 300 && gift->IsOpen(); ++i) {
    Step();
    // The accessory is granted while the popup is still open. The stored day is read on that very
    // frame, before the extra steps for the picture, so a mark written later would be noticed.
    if (!shotBreak && player->AvailableAccessoires().size() > ownedBefore.size()) {
      markedWhenGiven = StoredRewards().DailyRewardsStatuses == Statuses(5, false);
      Step(6);
      Shot("daily_gift_egg_breaks.png");
      shotBreak = true;
    }
  }
  ASSERT_FALSE(gift->IsOpen());
  ASSERT_EQ(player->AvailableAccessoires().size(), ownedBefore.size() + 1);
  // A new accessory is appended, so the last id is the one the egg gave.
  const int added = player->AvailableAccessoires().back();
  const Accessoire* accessoire = player->accessoiresLibrary.GetAccessoireWithID(added);
  ASSERT_NE(accessoire, nullptr);
  EXPECT_EQ(accessoire->accessoireRarity, AccessoireRarity::Common);
  // The list is optional in the save; a missing one counts as empty and makes the search below
  // fail.
  const std::vector<std::int32_t> saved = StoredPlayer().availableAccessoires.value_or(std::vector<std::int32_t>{});
  EXPECT_NE(std::find(saved.begin(), saved.end(), added), saved.end()) << "saved";
  EXPECT_TRUE(markedWhenGiven) << "the day is marked as soon as the accessory is the player's";
  EXPECT_EQ(player->Gems(), gemsBefore) << "an egg day pays no gems";
  EXPECT_EQ(collected, (std::vector<int>{5}));
  EXPECT_EQ(StoredRewards().DailyRewardsStatuses, Statuses(5, false)) << "the cycle starts again";
  EXPECT_EQ(CameraDivingTransitionController::Instance()->CurrentActiveScreen(),
            CameraDivingTransitionController::ActiveScreen::Wardrobe)
      << "to try it on";
  EXPECT_GE(Played("egg_open"), 1);
  EXPECT_GE(Played("skin_flow"), 1) << "the accessory flew up before the dive";
}

TEST_F(DailyGiftScreenTest, AnEggCollectedOutsideTheStartScreenDoesNotDive) {
  WriteRewards({true, true, true, true, false});
  Start();
  ASSERT_TRUE(gift->IsOpen());
  // The popup stays open while the state changes beneath it. The egg must still be given, as the
  // collected day shows, but the camera stays where it was.
  GameManager::Instance()->SetGameState(GameState::PostPostGame);  // the game moved on under it
  Step();
  gift->OnCollectClick();
  ASSERT_TRUE(RunUntilClosed());
  EXPECT_EQ(CameraDivingTransitionController::Instance()->CurrentActiveScreen(),
            CameraDivingTransitionController::ActiveScreen::StartScreen);
  EXPECT_EQ(collected, (std::vector<int>{5}));
}

TEST_F(DailyGiftScreenTest, DaysInARowWithoutARestartEachCompleteOnce) {
  Start();
  // Each round checks both sides of midnight: the same day must not open the popup again, the next
  // day must. The last round leaves day four open and uncollected, so three days are expected.
  for (int day = 1; day <= 3; ++day) {
    ASSERT_TRUE(gift->IsOpen()) << "day " << day;
    gift->OnCollectClick();
    ASSERT_TRUE(RunUntilClosed()) << "day " << day;
    rewards->HandleDailyRewardStatus();  // the start screen shows again the same day
    EXPECT_FALSE(gift->IsOpen()) << "day " << day << " once";
    clock.AdvanceDays(1);
    rewards->HandleDailyRewardStatus();  // and the next day
  }
  EXPECT_EQ(collected, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(StoredRewards().DailyRewardsStatuses, (Statuses{true, true, true, false, false}));
  // Three gifts were collected but one reminder is pending, so reminders do not pile up.
  EXPECT_EQ(fakes.notifications->pending.size(), 1u);
}

TEST_F(DailyGiftScreenTest, LeavingDuringTheClosingNeitherPaysTwiceNorLosesTheGems) {
  Start();
  const int before = player->Gems();
  // Read before the tap, while day one is still the current reward.
  const int gems = rewards->GetCurrentRewardRubiesCount();
  gift->OnCollectClick();
  while (collected.empty()) Step();  // the last gem has landed; the cards start to shrink
  // The collected event comes before the popup has closed, which leaves a gap in which the player
  // can quit.
  ASSERT_TRUE(gift->IsOpen());
  Start();  // the game is closed and started again
  EXPECT_FALSE(gift->IsOpen()) << "already paid";
  EXPECT_EQ(player->Gems(), before + gems);
}

TEST_F(DailyGiftScreenTest, AWalletSavedWhileTheGemsFlyThenAKillPaysTheDayOnce) {
  Start();
  rewards->dailyRewardsConfig.rubiesCount[0] = 10;
  const int before = player->Gems();
  gift->OnCollectClick();
  while (player->Gems() < before + 3) Step();
  // Three of the ten gems have landed, so the saved wallet holds part of the gift. This is the
  // state in which a restart could pay too much or too little.
  ASSERT_LT(player->Gems(), before + 10) << "some gems are still in the air";
  player->OnApplicationPause(true);  // the game goes to the background: the wallet is saved
  ASSERT_EQ(StoredPlayer().gems, player->Gems());
  Start();  // and is killed there
  EXPECT_FALSE(gift->IsOpen()) << "the day was marked before the first gem flew";
  // The rest comes from the pending gift kept in the rewards file; paying the whole day again
  // would give before + 13.
  EXPECT_EQ(player->Gems(), before + 10) << "the gems still in the air are paid, once";
  EXPECT_EQ(StoredPlayer().gems, before + 10);
  // The pending gift is cleared once paid, otherwise each later start would pay it again.
  EXPECT_FALSE(StoredRewards().HasPendingGift());
  EXPECT_EQ(StoredRewards().DailyRewardsStatuses, (Statuses{true, false, false, false, false}));
}

TEST_F(DailyGiftScreenTest, NoGiftOutsideTheStartScreen) {
  Start();
  gift->OnCollectClick();
  ASSERT_TRUE(RunUntilClosed());
  clock.AdvanceDays(1);
  // The gift is due by now, so the running game is the only thing that keeps the popup shut.
  GameManager::Instance()->StartGame();
  Step(3);
  rewards->HandleDailyRewardStatus();
  EXPECT_FALSE(gift->IsOpen());
}

}  // namespace
}  // namespace quimbly::test
