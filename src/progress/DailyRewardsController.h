#pragma once
// The five-day daily gift cycle: gems on days 1 to 4, an egg on day 5. Keeps its record in
// "rewards.dat" of the data folder, decides when the next gift may be collected (09:00 local
// time on the day after a collection), offers the gift on the start screen and schedules the
// reminder for that moment. Missing a day starts the cycle again at day 1.
//
// The gift screen listens to DailyGiftDue; the start screen only calls HandleDailyRewardStatus.
#include <filesystem>

#include "platform/core/EventAccessors.h"
#include "persistence/DailyRewardData.h"
#include "platform/core/Clock.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "progress/DailyRewardsConfig.h"

namespace quimbly {

class PushNotificationsController;

class DailyRewardsController : public engine::Component {
 public:
  static constexpr int HOUR_TO_TRIGGER_PUSH = 9;
  static constexpr const char* FILE_NAME = "rewards.dat";
  static constexpr const char* PUSH_TITLE = "Hippity-hoppitty";
  static constexpr const char* PUSH_TEXT = "Reward is ready to be your property";

  static DailyRewardsController* Instance();

  // Scene data.
  DailyRewardsConfig dailyRewardsConfig;
  engine::Handle<PushNotificationsController> pushNotificationsController;  // found when unset

  void Awake() override;  // loads the record and checks the streak
  void Start() override;  // settles a gift payment a kill left pending (the wallet is loaded by now)

  // The start screen calls this each time it shows: a due gift in PreGame raises DailyGiftDue.
  void HandleDailyRewardStatus();
  // The gift screen calls this once the gift's `gems` (0 for an egg) are in the wallet: marks the
  // day with the payment pending and saves, saves the wallet, then clears the pending payment, so
  // a kill between the writes neither pays the gift twice nor loses it (see SettlePendingGift).
  // Refused (logged, false) when no gift is due, so a gift is never marked twice; the wallet is
  // saved all the same.
  bool DailyRewardCollected(int gems = 0);
  // A gems gift about to fly into the wallet: the day is marked at once with all `gems` pending,
  // so a save of the wallet while they fly (a pause) cannot store them for an unmarked day.
  // GiftPaid then saves the wallet and clears them. False (logged) when no gift is due.
  bool GemsGiftStarted(int gems);
  // The egg's accessory: the day is marked with the accessory pending, then it is given (which
  // saves the wallet), then the pending accessory is cleared. Given even when no gift is due.
  bool AccessoireGiftCollected(int accessoire);
  // The gift is all in the wallet: saves it and clears what was pending.
  void GiftPaid();

  bool IsTimeForNextReward();
  bool GetDailyRewardStatus(int day) const { return data.GetDailyRewardStatus(day); }
  int GetCurrentRewardDay() const { return data.GetCurrentRewardDay(); }
  int GetCurrentRewardRubiesCount() const { return dailyRewardsConfig.RubiesOfDay(GetCurrentRewardDay()); }
  // When the next gift may be collected.
  engine::DateTime NextRewardDateTime() const { return engine::DateTime{data.nextRewardDateTime.ticks}; }
  // Tomorrow at 09:00 by the local clock: when a gift collected now makes the next one due.
  static engine::DateTime NextRewardMoment();

  const DailyRewardData& GetDailyRewardData() const { return data; }
  const std::filesystem::path& FilePath() const { return file; }

  QUIMBLY_EVENT_ACCESSORS(DailyGiftDue, dailyGiftDue)

 private:
  void Load();
  // A collection never makes the next gift due later than 09:00 tomorrow. Anything later was
  // set by a clock that has since gone back (a player who tried the clock ahead, or a wrong
  // clock put right): it becomes 09:00 tomorrow by this clock, so nobody is locked out.
  void CheckClockSetBack();
  bool Save();
  // Marks the current day with the prize pending and saves; false (logged) when no gift is due.
  bool MarkWithPendingGift(int gems, int walletOnceCollected, int accessoire);
  // A pending payment is paid as far as the saved wallet lacks it, a pending accessory given if
  // the player lacks it; then cleared.
  void SettlePendingGift();
  void ScheduleReminder(engine::DateTime fireTime);

  DailyRewardData data = NewDailyRewardData();
  std::filesystem::path file;
  engine::Event<> dailyGiftDue;
  bool marked = false;  // the pending prize of the last collection reached the file
};

}  // namespace quimbly
