// The daily gift cycle against a real data folder and the test clock: the record on first
// launch, the five-day cycle, when the next gift is due, the streak, clock changes, the reminder
// records that are broken or were never ours, and a collection killed between its writes.
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "persistence/DailyRewardData.h"
#include "persistence/PlayerStuffData.h"
#include "platform/core/Clock.h"
#include "platform/core/DataFolder.h"
#include "platform/core/Files.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/device/DeviceFakes.h"
#include "platform/device/Devices.h"
#include "progress/DailyRewardsController.h"
#include "progress/PlayerStuff.h"
#include "services/PushNotificationsController.h"

namespace quimbly::test {
namespace {

namespace fs = std::filesystem;
using engine::DateTime;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

using Statuses = std::vector<bool>;
// A cycle with no day marked. It stands both for a new record and for what the fifth collection
// leaves behind.
const Statuses NONE{false, false, false, false, false};

// Gives a test its own data folder, log, clock and devices. These are installed in process-wide
// places, so the destructor has to take them out again before the members they point to are gone.
class DailyRewardsTest : public ::testing::Test {
 protected:
  DailyRewardsTest() {
    // The folder carries the name of the running test, so tests do not meet each other's files.
    // Emptying it first removes what an earlier run left.
    folder = fs::path(QUIMBLY_BINARY_DIR) / "test-data" / "daily" /
             ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(folder);
    engine::DataFolder::SetOverride(folder);
    engine::Log::Capture(&log);
    engine::LocalClock::Install(&clock);
    fakes = engine::InstallFakeDevices();
  }
  ~DailyRewardsTest() override {
    // The scene goes first, while the devices, clock and log that its components work with are
    // still installed. After that the pointers to this fixture's members are withdrawn.
    scene.reset();
    engine::Devices::Reset();
    engine::LocalClock::Install(nullptr);
    engine::Log::Capture(nullptr);
    engine::DataFolder::ClearOverride();
  }

  fs::path File() const { return folder / "rewards.dat"; }

  // The game starting at the clock's time: a new scene with the notifications and the cycle.
  DailyRewardsController* StartUp() {
    // The old scene is destroyed before the new one exists, as when the game is closed and opened
    // again, so the new controller has just the file to go by. Pointers into the old scene are
    // invalid from here on.
    scene.reset();
    scene = std::make_unique<engine::Scene>();
    scene->MakeActive();
    scene->CreateGameObject("Push")->AddComponent<PushNotificationsController>();
    controller = scene->CreateGameObject("Daily")->AddComponent<DailyRewardsController>();
    // The first tick lets the components start, which is when the record is read or created.
    // Without it the tests would look at a controller that has not loaded anything.
    scene->Tick(0.02f);
    return controller;
  }

  // ASSERT_TRUE needs a function returning void, and a failure leaves this helper, not the test
  // that called it.
  void Write(const DailyRewardData& data) { ASSERT_TRUE(SaveDailyRewardData(File(), data)); }
  // Returns a value, so it can use EXPECT but not ASSERT. Without a file it records the failure
  // and gives an empty record, so that the test goes on instead of dereferencing nothing.
  DailyRewardData Read() const {
    auto bytes = engine::ReadFileBytes(File());
    EXPECT_TRUE(bytes) << "no " << File();
    if (!bytes) return {};
    auto decoded = DecodeDailyRewardData(*bytes);
    EXPECT_TRUE(decoded) << decoded.error;
    return decoded.value;
  }
  // Days are in March 2026, so At(3, 10) is the 3rd at 10:00.
  static DateTime At(int day, int hour, int minute = 0) { return DateTime::FromParts(2026, 3, day, hour, minute); }
  // The file has a DateTime type of its own, which carries a kind beside the ticks. It is written
  // out in full here because the plain name means the engine's type in this file.
  static quimbly::DateTime Stored(DateTime t) { return {t.ticks, DateTimeKind::Local}; }
  bool Logged(const std::string& part) const {
    for (const auto& line : log)
      if (line.find(part) != std::string::npos) return true;
    return false;
  }
  // Collects whatever is due now; false when nothing was.
  bool CollectIfDue() {
    if (!controller->IsTimeForNextReward()) return false;
    controller->DailyRewardCollected();
    return true;
  }

  fs::path folder;
  std::vector<std::string> log;
  // Starts at 10:00, past the hour at which gifts fall due.
  engine::TestClock clock{At(3, 10)};
  engine::FakeDevices fakes;
  std::unique_ptr<engine::Scene> scene;
  // Belongs to the scene and is replaced by StartUp. It must not be used between a reset of the
  // scene and the next start.
  DailyRewardsController* controller = nullptr;
};

TEST_F(DailyRewardsTest, FirstLaunchWritesANewRecordAndTheFirstGiftIsDue) {
  StartUp();
  const DailyRewardData stored = Read();
  EXPECT_EQ(stored.DailyRewardsStatuses, NONE);
  // With the earliest possible date as the due time, whatever the clock shows is later, so a new
  // player can collect at once.
  EXPECT_EQ(stored.nextRewardDateTime.ticks, 0);  // the minimum date
  EXPECT_EQ(stored.nextRewardDateTime.kind, DateTimeKind::Unspecified);
  EXPECT_EQ(stored.pushRequestCounter, 0);
  EXPECT_TRUE(controller->IsTimeForNextReward());
  EXPECT_EQ(controller->GetCurrentRewardDay(), 1);
  EXPECT_EQ(controller->GetCurrentRewardRubiesCount(), controller->dailyRewardsConfig.rubiesCount[0]);
}

TEST_F(DailyRewardsTest, FiveDaysInARowFollowTheCycleAndTheFifthClearsIt) {
  StartUp();
  const Statuses after[5] = {{true, false, false, false, false},
                             {true, true, false, false, false},
                             {true, true, true, false, false},
                             {true, true, true, true, false},
                             NONE};
  for (int d = 0; d < 5; ++d) {
    clock.Set(At(3 + d, 12));
    // A restart before each gift means the cycle is carried from day to day by the file, not by
    // memory.
    StartUp();
    ASSERT_TRUE(controller->IsTimeForNextReward()) << "day " << d + 1;
    EXPECT_EQ(controller->GetCurrentRewardDay(), d + 1);
    controller->DailyRewardCollected();
    const DailyRewardData stored = Read();
    EXPECT_EQ(stored.DailyRewardsStatuses, after[d]) << "day " << d + 1;
    // Collected at 12:00 on the 3rd, the next gift is due at 09:00 on the 4th, so the date moves
    // by one calendar day and not by 24 hours.
    EXPECT_EQ(stored.nextRewardDateTime, Stored(At(4 + d, 9)));
    EXPECT_EQ(stored.nextRewardDateTime.kind, DateTimeKind::Local);
    // The fifth collection clears the statuses, so the day returns to 1 instead of going on to 6.
    EXPECT_EQ(controller->GetCurrentRewardDay(), d == 4 ? 1 : d + 2);
    // Days are counted from 1 and the statuses from 0.
    for (int day = 1; day <= 5; ++day) EXPECT_EQ(controller->GetDailyRewardStatus(day), after[d][day - 1]);
  }
}

TEST_F(DailyRewardsTest, TheNextGiftIsDueAtNineTheMorningAfterWhateverTheHourOfCollection) {
  const struct {
    DateTime collected;
    DateTime due;
  } cases[] = {
      {At(3, 23, 59), At(4, 9)},  // a minute before midnight
      {At(4, 0, 1), At(5, 9)},    // a minute after: about 33 hours to wait
      {At(3, 9), At(4, 9)},
  };
  for (const auto& c : cases) {
    // Without a file the start creates a new record, whose first gift is due whatever the clock
    // says. Each case can therefore collect straight away.
    fs::remove_all(folder);
    clock.Set(c.collected);
    StartUp();
    controller->DailyRewardCollected();
    EXPECT_EQ(controller->NextRewardDateTime(), c.due) << c.collected.ToString();
    // The due time itself counts as due: 08:59:59 is refused and 09:00:00 is accepted.
    clock.Set(c.due.AddSeconds(-1));
    EXPECT_FALSE(controller->IsTimeForNextReward()) << c.collected.ToString();
    clock.Set(c.due);
    EXPECT_TRUE(controller->IsTimeForNextReward()) << c.collected.ToString();
  }
}

TEST_F(DailyRewardsTest, TheStreakSurvivesUntilADayAfterTheGiftWasDueAndOnlyAStartUpBreaksIt) {
  clock.Set(At(3, 20));
  StartUp();
  controller->DailyRewardCollected();  // day 1, the next due on the 4th at 09:00

  // One minute short of a full day after the gift fell due, so the streak still holds.
  clock.Set(At(5, 8, 59));
  StartUp();
  EXPECT_EQ(controller->GetCurrentRewardDay(), 2) << "kept";

  // Now a day and a minute after the due time. The clock moves without a restart first, and then
  // with one, to show which of the two resets the streak.
  clock.Set(At(5, 9, 1));
  EXPECT_EQ(controller->GetCurrentRewardDay(), 2) << "a running game keeps the streak";
  StartUp();
  EXPECT_EQ(controller->GetCurrentRewardDay(), 1) << "reset by the start-up";
  EXPECT_TRUE(Logged("a day was missed"));
  // The reset so far lives in memory: the file still holds the mark from the 3rd.
  EXPECT_EQ(Read().DailyRewardsStatuses, (Statuses{true, false, false, false, false}))
      << "the reset reaches the file with the next collection";
  controller->DailyRewardCollected();
  // The statuses look the same as before but mean something else. Had the streak gone on, the
  // second day would be marked as well.
  EXPECT_EQ(Read().DailyRewardsStatuses, (Statuses{true, false, false, false, false})) << "day 1 again";
}

// The device clock moved while the game is away or running: each gift is paid once, and none is
// out of reach for longer than to 09:00 tomorrow by the clock the device shows.
TEST_F(DailyRewardsTest, ClockChangesNeverPayTwiceNorLockTheGiftAway) {
  // One move of the clock, followed by an attempt to collect.
  struct Step {
    const char* what;
    DateTime now;
    // Whether the game is started again after the clock has moved. It is false in the first step
    // of a case because the loop has already started the game at that time.
    bool restart;
    bool due;  // a gift can be collected (and then is)
    // Not compared when nothing is due, so those steps carry 0.
    int day;   // the day it pays
  };
  // When the clock goes back, the start-up has to pull the due time in. Collecting on the 10th at
  // 10:00 sets it to the 11th at 09:00; a start on the 9th at 10:00 must bring it to the 10th at
  // 09:00, where the next step collects day 2 without a restart. The year-ahead case is the same
  // with a longer distance: from March 2027 back to 09:00 on 11 March 2026.
  const struct {
    const char* name;
    std::vector<Step> steps;
  } cases[] = {
      {"set back by a day",
       {{"collect", At(10, 10), false, true, 1},
        {"back a day", At(9, 10), true, false, 0},
        {"the false morning after", At(10, 9), false, true, 2},
        {"the same false day", At(10, 12), true, false, 0}}},
      {"forward by a week",
       {{"collect", At(10, 10), false, true, 1},
        {"a week on", At(17, 10), true, true, 1},  // the streak is broken, one gift only
        {"later that day", At(17, 18), true, false, 0},
        {"the week back", At(10, 11), true, false, 0},
        {"the real next morning", At(11, 9), true, true, 2}}},
      {"across midnight",
       {{"collect", At(10, 23, 30), false, true, 1},
        {"after midnight", At(11, 0, 30), false, false, 0},
        {"restarted at night", At(11, 3), true, false, 0},
        {"nine o'clock", At(11, 9), false, true, 2}}},
      // Local time jumps 02:00 -> 03:00 in spring and 03:00 -> 02:00 in autumn.
      {"spring forward",
       {{"collect", At(29, 1, 59), false, true, 1},
        {"the lost hour", At(29, 3, 0), true, false, 0},
        {"nine o'clock", At(30, 9), true, true, 2}}},
      {"fall back",
       {{"collect", At(25, 2, 30), false, true, 1},
        {"the hour again", At(25, 2, 10), true, false, 0},
        {"nine o'clock", At(26, 9), true, true, 2}}},
      {"set a year ahead and back",
       {{"collect", DateTime::FromParts(2027, 3, 10, 10), false, true, 1},
        {"back to now", At(10, 11), true, false, 0},
        {"the next morning", At(11, 9), true, true, 2}}},
  };
  for (const auto& c : cases) {
    fs::remove_all(folder);
    // The clock has to show the case's first time before the start, because the start-up compares
    // the record with the clock.
    clock.Set(c.steps.front().now);
    StartUp();
    for (const Step& step : c.steps) {
      clock.Set(step.now);
      if (step.restart) StartUp();
      // Read before collecting, since a collection moves the controller on to the next day.
      const int day = controller->GetCurrentRewardDay();
      EXPECT_EQ(CollectIfDue(), step.due) << c.name << ": " << step.what;
      if (step.due) {
        EXPECT_EQ(day, step.day) << c.name << ": " << step.what;
      }
      // Asked again at the same moment. It has to be refused whether the first attempt paid or
      // not.
      EXPECT_FALSE(CollectIfDue()) << c.name << ": " << step.what << ": paid twice";
    }
  }
}

TEST_F(DailyRewardsTest, EachCollectionLeavesOneReminderForNineTomorrow) {
  StartUp();
  // The channel is registered at start-up, before there is any reminder to send through it.
  ASSERT_EQ(fakes.notifications->channels.size(), 1u);
  EXPECT_EQ(fakes.notifications->channels[0].id, PushNotificationsController::ANDROID_NOTIFICATION_CHANNEL_ID);
  controller->DailyRewardCollected();
  // The first collection moved the due time to tomorrow, so this one must change neither the
  // record nor the reminder.
  controller->DailyRewardCollected();  // a second time the same day: refused, nothing marked
  EXPECT_TRUE(Logged("not marked again"));
  EXPECT_EQ(Read().DailyRewardsStatuses, (Statuses{true, false, false, false, false}));
  ASSERT_EQ(fakes.notifications->pending.size(), 1u);
  const engine::LocalNotification& n = fakes.notifications->pending[0].notification;
  EXPECT_EQ(n.title, "Hippity-hoppitty");
  EXPECT_EQ(n.text, "Reward is ready to be your property");
  EXPECT_EQ(n.fireTime, At(4, 9));

  // The game keeps running here, so the old reminder has to be replaced by the collection itself
  // and not by a start-up.
  clock.Set(At(4, 12));
  controller->DailyRewardCollected();
  ASSERT_EQ(fakes.notifications->pending.size(), 1u) << "the new reminder replaces the old";
  EXPECT_EQ(fakes.notifications->pending[0].notification.fireTime, At(5, 9));
  // The list is complete, so it also shows what did not happen: the refused collection added no
  // call, and the old reminder is cancelled before the new one is scheduled.
  EXPECT_THAT(fakes.notifications->calls,
              ElementsAre("RegisterChannel android_notification", "LaunchNotification", "CancelAll",
                          "Schedule Hippity-hoppitty at 2026-03-04 09:00:00", "CancelAll",
                          "Schedule Hippity-hoppitty at 2026-03-05 09:00:00"));
}

TEST_F(DailyRewardsTest, RecordsWithoutFiveDaysStartAFreshCycle) {
  const struct {
    const char* name;
    // Empty means that the record is written without the array, which is not the same as an array
    // with no entries.
    std::optional<Statuses> statuses;
    const char* logged;
  } cases[] = {
      {"no array", std::nullopt, "has no day statuses"},
      {"three days", Statuses{true, true, false}, "has 3 day statuses"},
      {"seven days", Statuses{true, true, true, true, true, true, false}, "has 7 day statuses"},
      {"all five marked", Statuses{true, true, true, true, true}, "every day of the cycle is marked"},
  };
  for (const auto& c : cases) {
    // A message from the previous case must not satisfy the check of this one.
    log.clear();
    DailyRewardData data = NewDailyRewardData();
    data.DailyRewardsStatuses = c.statuses;
    // An hour before the clock's time: the gift is due and the streak is alive. Day 1 can then
    // come from the statuses alone, not from a missed day.
    data.nextRewardDateTime = Stored(At(3, 9));
    data.pushRequestCounter = 7;
    Write(data);
    StartUp();
    EXPECT_TRUE(Logged(c.logged)) << c.name;
    // The marks of a record with the wrong number of days are not carried over: three days with
    // two marked still start at day 1, not at day 3.
    EXPECT_EQ(controller->GetCurrentRewardDay(), 1) << c.name;
    EXPECT_TRUE(controller->IsTimeForNextReward()) << c.name;
    controller->DailyRewardCollected();
    EXPECT_EQ(Read().DailyRewardsStatuses, (Statuses{true, false, false, false, false})) << c.name;
  }
}

TEST_F(DailyRewardsTest, AnUnreadableFileIsKeptAsideAndANewRecordWritten) {
  // The constructor removed the folder, and opening a stream does not create one.
  fs::create_directories(folder);
  {
    // The inner block closes the stream, so the bytes are on disk before the game starts.
    std::ofstream out(File(), std::ios::binary);
    out << "not a save file";
  }
  StartUp();
  EXPECT_EQ(Read().DailyRewardsStatuses, NONE);
  bool keptAside = false;
  for (const auto& entry : fs::directory_iterator(folder)) {
    // Looks for a file whose name begins with that of the record but is not the record itself;
    // rfind from position 0 is a test for a prefix. The rest of the name is left open.
    if (entry.path() == File() || entry.path().filename().string().rfind("rewards.dat", 0) != 0) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Compares the content too, so an empty or rewritten file beside the record does not count.
    keptAside |= content == "not a save file";
  }
  EXPECT_TRUE(keptAside) << "the unreadable file is moved aside, not overwritten";
}

TEST_F(DailyRewardsTest, TheCarriedAlongFieldsAreKept) {
  DailyRewardData data = NewDailyRewardData();
  data.DailyRewardsStatuses = Statuses{true, false, false, false, false};
  data.nextRewardDateTime = Stored(At(3, 9));
  // The cycle has no use for these two fields in this test, but a collection writes the record
  // anew and has to carry them over.
  data.pushRequestDateTime = Stored(At(1, 7));
  data.pushRequestCounter = 3;
  Write(data);
  StartUp();
  controller->DailyRewardCollected();
  const DailyRewardData stored = Read();
  EXPECT_EQ(stored.pushRequestDateTime, Stored(At(1, 7)));
  EXPECT_EQ(stored.pushRequestCounter, 3);
  EXPECT_EQ(stored.DailyRewardsStatuses, (Statuses{true, true, false, false, false}));
}

// The game as the gift screen leaves it: a wallet with the gift's gems in it, then the commit;
// or, on the egg day, the egg's accessory given through the controller.
class DailyGiftKillTest : public DailyRewardsTest {
 protected:
  // The amounts are chosen apart, so that 5, 10 and their sum of 15 cannot be taken for one
  // another in a check.
  static constexpr int WALLET = 5;
  static constexpr int GIFT = 10;
  static constexpr int ACCESSOIRE = 7;
  static constexpr int OWNED = 2;  // the accessory the player has from before

  // A gift and the state of the cycle in which it is the next to be collected.
  struct Prize {
    const char* name;
    Statuses before;  // the cycle with this prize's day due
    int gems;
    int accessoire;  // -1: a gems day
  };

  fs::path Player() const { return folder / "player.dat"; }
  // The prize's day due, a wallet of WALLET gems and one accessory.
  void Prepare(const Prize& prize) {
    // Starts from an empty folder, so nothing from the case before can leak in.
    fs::remove_all(folder);
    fs::create_directories(folder);
    DailyRewardData rewards = NewDailyRewardData();
    rewards.DailyRewardsStatuses = prize.before;
    // An hour overdue is late enough to collect and far from the full day after which a start-up
    // breaks the streak.
    rewards.nextRewardDateTime = Stored(clock.Now().AddHours(-1));  // due, the streak alive
    Write(rewards);
    // There is no player file at this point, so the load supplies a fresh record to fill in, and
    // its other fields keep their starting values.
    PlayerStuffData player = LoadPlayerStuffData(Player()).record;
    player.gems = WALLET;
    player.availableAccessoires = std::vector<std::int32_t>{OWNED};
    ASSERT_TRUE(SavePlayerStuffData(Player(), player));
  }
  // StartUp with the player's record beside the cycle.
  PlayerStuff* StartUpWithPlayer() {
    scene.reset();
    scene = std::make_unique<engine::Scene>();
    scene->MakeActive();
    scene->CreateGameObject("Push")->AddComponent<PushNotificationsController>();
    // Both components are in the scene before the first tick. A prize left pending in the cycle's
    // file is settled during this start, and that needs the player's record.
    PlayerStuff* player = scene->CreateGameObject("PlayerStuff")->AddComponent<PlayerStuff>();
    controller = scene->CreateGameObject("Daily")->AddComponent<DailyRewardsController>();
    scene->Tick(0.02f);
    return player;
  }
  // The raw bytes of both files, so that states from different moments can be combined into the
  // one a kill would leave.
  struct Files {
    std::vector<std::uint8_t> rewards, player;
  };
  // Both files have to exist, as the optionals are dereferenced unchecked.
  Files Take() const { return {*engine::ReadFileBytes(File()), *engine::ReadFileBytes(Player())}; }
  void Put(const Files& files) {
    // The running game is ended before its files are exchanged, so it can neither write over the
    // new ones nor keep the old state in memory.
    scene.reset();
    fs::remove_all(folder);
    fs::create_directories(folder);
    ASSERT_TRUE(engine::WriteFileAtomic(File(), files.rewards));
    ASSERT_TRUE(engine::WriteFileAtomic(Player(), files.player));
  }
  // Collects the prize; with `walletUnwritable` the player's file cannot be replaced, which
  // leaves the files a kill right after the first write leaves.
  void Collect(const Prize& prize, bool walletUnwritable) {
    // The game starts while the player's file is still in place, so the wallet and the accessory
    // are in memory before the way is blocked.
    PlayerStuff* player = StartUpWithPlayer();
    ASSERT_TRUE(controller->IsTimeForNextReward());
    if (walletUnwritable) {
      // A directory with something in it takes the file's name, so saving the player fails while
      // the cycle's record can still be written.
      fs::remove(Player());
      fs::create_directories(Player() / "in-the-way");
    }
    if (prize.accessoire >= 0) {
      controller->AccessoireGiftCollected(prize.accessoire);
    } else {
      // On a gems day the wallet is raised first and the controller is told the amount afterwards.
      // On the egg day the controller hands over the accessory itself.
      player->AddGems(prize.gems);
      controller->DailyRewardCollected(prize.gems);
    }
    if (walletUnwritable) {
      // The scene has to go before the obstacle does; otherwise the game could still save the
      // player once the name is free. The player's file is gone afterwards, so just the cycle's
      // record is worth reading.
      scene.reset();
      fs::remove_all(Player());
    }
  }
};

TEST_F(DailyGiftKillTest, AKillBetweenTheWritesOfACollectionNeitherPaysTwiceNorLosesTheGift) {
  const Prize prizes[] = {
      {"a gems day", NONE, GIFT, -1},
      {"the egg day", {true, true, true, true, false}, 0, ACCESSOIRE},
  };
  for (const Prize& prize : prizes) {
    SCOPED_TRACE(prize.name);
    const bool egg = prize.accessoire >= 0;
    // The egg is the fifth day's prize, so collecting it clears the cycle, while the gems day
    // marks the first day.
    const Statuses after = egg ? NONE : Statuses{true, false, false, false, false};
    Prepare(prize);
    // Started once before the copy is taken, so that the files are those of a game that has run
    // and not just the ones written by hand.
    StartUpWithPlayer();
    const Files before = Take();
    Collect(prize, true);
    const DailyRewardData marked = Read();
    EXPECT_EQ(marked.DailyRewardsStatuses, after) << "the day is marked with its prize pending";
    EXPECT_EQ(marked.pendingGiftGems, prize.gems);
    // Holds what the wallet should contain, 5 + 10 = 15, rather than the amount to add. A start-up
    // can then tell a saved wallet from an unsaved one: 5 has to become 15, and 15 has to stay.
    EXPECT_EQ(marked.pendingGiftWallet, egg ? 0 : WALLET + GIFT);
    EXPECT_EQ(marked.pendingGiftAccessoire, prize.accessoire);
    // Copied now because the next Prepare empties the folder.
    const std::vector<std::uint8_t> markedRewards = *engine::ReadFileBytes(File());
    Prepare(prize);
    Collect(prize, false);
    const Files done = Take();
    EXPECT_FALSE(Read().HasPendingGift());

    // Four moments at which the game can stop, in the order of the writes: the day marked with its
    // prize, the player saved, the pending prize cleared. The two middle states are put together
    // from the record of the blocked collection and the player's file from before or after.
    const struct {
      const char* killed;
      Files files;
      bool giftDue;
    } cases[] = {
        {"before any write", before, true},
        {"after the day was marked", {markedRewards, before.player}, false},
        {"after the wallet was saved", {markedRewards, done.player}, false},
        {"after the pending prize was cleared", done, false},
    };
    const std::vector<int> ownedBefore{OWNED};
    const std::vector<int> ownedAfter = egg ? std::vector<int>{OWNED, ACCESSOIRE} : ownedBefore;
    for (const auto& c : cases) {
      SCOPED_TRACE(c.killed);
      Put(c.files);
      // The first start settles what is pending. The second has to find nothing left to do, or the
      // gift would be paid again at each launch.
      for (int start = 0; start < 2; ++start) {  // settled once, never again
        PlayerStuff* player = StartUpWithPlayer();
        // Once the day is marked the gift must not be offered again, even if the player has not
        // received it yet; the start-up delivers it instead.
        EXPECT_EQ(controller->IsTimeForNextReward(), c.giftDue);
        // The egg day brings no gems, so its wallet stays at 5 in all four states.
        EXPECT_EQ(player->Gems(), c.giftDue || egg ? WALLET : WALLET + GIFT);
        EXPECT_EQ(player->AvailableAccessoires(), c.giftDue ? ownedBefore : ownedAfter);
        // Read from disk as well, because a prize settled in memory alone would be lost at the
        // next kill.
        const PlayerStuffData saved = LoadPlayerStuffData(Player()).record;
        EXPECT_EQ(saved.gems, player->Gems());
        EXPECT_EQ(saved.availableAccessoires.value_or(std::vector<std::int32_t>{}),
                  std::vector<std::int32_t>(player->AvailableAccessoires().begin(),
                                            player->AvailableAccessoires().end()));
        const DailyRewardData stored = Read();
        EXPECT_FALSE(stored.HasPendingGift());
        // Settling must not touch the marks: they are either those from before the collection or
        // those it wrote.
        EXPECT_EQ(stored.DailyRewardsStatuses, c.giftDue ? prize.before : after);
      }
    }
  }
}

TEST_F(DailyGiftKillTest, ASettledRecordIsWrittenInTheLayoutOfOlderFiles) {
  DailyRewardData settled = NewDailyRewardData();
  DailyRewardData pending = settled;
  pending.pendingGiftGems = GIFT;
  pending.pendingGiftWallet = WALLET + GIFT;
  DailyRewardData pendingEgg = settled;
  // The mark for no accessory is therefore a negative number and not 0, as on the gems day above.
  pendingEgg.pendingGiftAccessoire = 0;  // an ID of 0 is an accessory too
  const auto plain = EncodeDailyRewardData(settled);
  ASSERT_TRUE(plain);
  const std::string bytes(plain.value.begin(), plain.value.end());
  // Field names appear as text in the encoded bytes, so a plain search shows that the fields are
  // left out altogether and not written with empty values.
  EXPECT_EQ(bytes.find("pendingGift"), std::string::npos);
  // Bytes without these fields have to decode to a record with no prize pending, which is also how
  // files from before the fields are read.
  EXPECT_FALSE(DecodeDailyRewardData(plain.value).value.HasPendingGift());
  // One record with gems and one with an accessory: either alone has to be enough for the fields
  // to be written and come back equal.
  for (const DailyRewardData& record : {pending, pendingEgg}) {
    const auto withPrize = EncodeDailyRewardData(record);
    ASSERT_TRUE(withPrize);
    const auto back = DecodeDailyRewardData(withPrize.value);
    ASSERT_TRUE(back) << back.error;
    EXPECT_EQ(back.value, record);
  }
}

}  // namespace
}  // namespace quimbly::test

namespace quimbly::test {
namespace {

// A message names the file, the field and, for a bad entry, its index counted from 0, so
// rubiesCount[2] is the third day. Zero and a number in quotes are refused in the same way.
TEST(DailyRewardsConfigTest, TheGemsOfTheFiveDaysAreCheckedByField) {
  const struct {
    const char* json;
    const char* error;  // "" : valid
  } cases[] = {
      {R"({"rubiesCount": [1, 2, 3, 4, 5]})", ""},
      {R"({"rubiesCount": [1, 2, 3, 4]})", "f.json: rubiesCount: needs 5 entries"},
      {R"({"rubiesCount": [1, 2, 3, 4, 5, 6]})", "f.json: rubiesCount: needs 5 entries"},
      {R"({"rubiesCount": [1, 2, 0, 4, 5]})", "f.json: rubiesCount[2]: not a gem count"},
      {R"({"rubiesCount": [1, 2, "3", 4, 5]})", "f.json: rubiesCount[2]: not a gem count"},
      {R"({"gems": [1, 2, 3, 4, 5]})", "f.json: rubiesCount: missing"},
      {"[1, 2]", "f.json: not a JSON object"},
  };
  for (const auto& c : cases) {
    DailyRewardsConfig config;
    std::string error;
    const bool ok = DailyRewardsConfig::Parse(c.json, "f.json", config, &error);
    // An empty expected message marks the valid case, so parsing has to succeed exactly there.
    EXPECT_EQ(ok, *c.error == '\0') << c.json;
    if (!ok) {
      EXPECT_THAT(error, HasSubstr(c.error)) << c.json;
    }
  }
  DailyRewardsConfig shipped;
  std::string error;
  ASSERT_TRUE(DailyRewardsConfig::Load(DailyRewardsConfig::ASSET, shipped, &error)) << error;
  // RubiesOfDay counts from 1 to 5; the days on either side give 0 instead of reading outside the
  // list.
  EXPECT_EQ(shipped.RubiesOfDay(0), 0);
  EXPECT_EQ(shipped.RubiesOfDay(6), 0);
  EXPECT_GT(shipped.RubiesOfDay(5), 0);
}

}  // namespace
}  // namespace quimbly::test
