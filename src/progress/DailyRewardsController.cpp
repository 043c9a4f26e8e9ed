#include "progress/DailyRewardsController.h"

#include <algorithm>

#include "game_flow/GameManager.h"
#include "platform/core/DataFolder.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "progress/PlayerStuff.h"
#include "services/PushNotificationsController.h"

namespace quimbly {

namespace {
engine::Handle<DailyRewardsController> instanceCache;

engine::DateTime Now() { return engine::LocalClock::Current().Now(); }
DateTime Stored(engine::DateTime local) { return DateTime{local.ticks, DateTimeKind::Local}; }
engine::DateTime Local(DateTime stored) { return engine::DateTime{stored.ticks}; }
}  // namespace

DailyRewardsController* DailyRewardsController::Instance() { return engine::FindInstance(instanceCache); }

engine::DateTime DailyRewardsController::NextRewardMoment() {
  return engine::LocalClock::Current().Today().AddDays(1).AddHours(HOUR_TO_TRIGGER_PUSH);
}

void DailyRewardsController::Awake() {
  Load();
  CheckClockSetBack();
  // The streak lasts until a day after the gift became due; only a start-up breaks it. The
  // cleared statuses reach the file with the next collection.
  if (NextRewardDateTime().AddDays(1) < Now() && data.GetCurrentRewardDay() != 1) {
    engine::Log::Info("Daily gift: a day was missed, the cycle starts again at day 1");
    data.DailyRewardsStatuses = std::vector<bool>(DAILY_REWARD_DAYS, false);
  }
}

void DailyRewardsController::Start() { SettlePendingGift(); }

void DailyRewardsController::SettlePendingGift() {
  if (!data.HasPendingGift()) return;
  PlayerStuff* player = PlayerStuff::Instance();
  if (!player) {
    engine::Log::Warning("Daily gift: no wallet to settle the pending payment with; it stays pending");
    return;
  }
  // The wallet reached the file or it did not, wholly or in part (nothing else changes it
  // before this runs): pay what it lacks of the pending gems, never more.
  const int lacking = std::clamp(data.pendingGiftWallet - player->Gems(), 0, std::max(data.pendingGiftGems, 0));
  bool paid = true;
  if (lacking > 0) {
    engine::Log::Info("Daily gift: " + std::to_string(lacking) + " gems of the last gift had not been saved; paid now");
    player->AddGems(lacking);
    paid = player->SavePlayerStuff();
  }
  const int accessoire = data.pendingGiftAccessoire;
  if (accessoire != DailyRewardData::NO_PENDING_ACCESSOIRE && !player->HasAccessoire(accessoire)) {
    engine::Log::Info("Daily gift: the egg's accessory " + std::to_string(accessoire) + " had not been saved; given now");
    player->AddNewAccessoire(accessoire);
    paid = paid && player->SavePlayerStuff();
  }
  if (!paid) return;  // still pending: tried again at the next start
  data.ClearPendingGift();
  Save();
}

void DailyRewardsController::Load() {
  file = engine::DataFolder::Path() / FILE_NAME;
  LoadedRecord<DailyRewardData> loaded = LoadDailyRewardData(file);
  data = std::move(loaded.record);
  bool fresh = loaded.info.status != LoadStatus::Loaded;
  if (!fresh && !data.HasFullCycle()) {
    engine::Log::Warning(std::string("Daily gift: \"") + FILE_NAME + "\" has " +
                         (data.DailyRewardsStatuses ? std::to_string(data.DailyRewardsStatuses->size()) : "no") +
                         " day statuses instead of 5; a new record is used");
    data = NewDailyRewardData();
    fresh = true;
  } else if (!fresh && data.DailyRewardsStatuses->back()) {
    // The fifth day closes the cycle when it is collected, so all five marked is a cycle done.
    engine::Log::Warning("Daily gift: every day of the cycle is marked; it starts again at day 1");
    data.DailyRewardsStatuses = std::vector<bool>(DAILY_REWARD_DAYS, false);
  }
  // A new record is written at once (an unreadable file has been moved aside by the loader).
  if (fresh) Save();
}

bool DailyRewardsController::Save() {
  std::string error;
  if (SaveDailyRewardData(file, data, &error)) return true;
  engine::Log::Error("Daily gift: not saved: " + error);
  return false;
}

void DailyRewardsController::CheckClockSetBack() {
  const engine::DateTime latest = NextRewardMoment();
  if (Local(data.nextRewardDateTime) <= latest) return;
  engine::Log::Warning("Daily gift: the clock was set back (the next gift was due " +
                       Local(data.nextRewardDateTime).ToString() + "); it is due " + latest.ToString());
  data.nextRewardDateTime = Stored(latest);
  Save();
}

bool DailyRewardsController::IsTimeForNextReward() {
  CheckClockSetBack();
  return NextRewardDateTime() <= Now();
}

void DailyRewardsController::HandleDailyRewardStatus() {
  GameManager* manager = GameManager::Instance();
  if (!IsTimeForNextReward() || !manager || manager->CurrentGameState() != GameState::PreGame) return;
  dailyGiftDue.Invoke();
}

bool DailyRewardsController::MarkWithPendingGift(int gems, int walletOnceCollected, int accessoire) {
  marked = false;
  if (!IsTimeForNextReward()) {
    engine::Log::Warning("Daily gift: day " + std::to_string(GetCurrentRewardDay()) +
                         " is not due until " + NextRewardDateTime().ToString() + "; not marked again");
    return false;
  }
  const engine::DateTime next = NextRewardMoment();
  const int day = GetCurrentRewardDay();
  data.MarkAsCollected(Stored(next));
  // The day and its prize reach the rewards file first, in one write: whatever comes after can
  // be settled at the next start from this record.
  data.ClearPendingGift();
  if (gems > 0) {
    data.pendingGiftGems = gems;
    data.pendingGiftWallet = walletOnceCollected;
  }
  data.pendingGiftAccessoire = accessoire;
  ScheduleReminder(next);
  marked = Save();
  engine::Log::Info("Daily gift: day " + std::to_string(day) + " collected; the next one at " + next.ToString());
  return true;
}

void DailyRewardsController::GiftPaid() {
  PlayerStuff* player = PlayerStuff::Instance();
  const bool saved = player && player->SavePlayerStuff();
  if (!saved || !marked || !data.HasPendingGift()) return;
  data.ClearPendingGift();
  Save();
}

bool DailyRewardsController::DailyRewardCollected(int gems) {
  PlayerStuff* player = PlayerStuff::Instance();
  const bool due = MarkWithPendingGift(player ? gems : 0, player ? player->Gems() : 0,
                                       DailyRewardData::NO_PENDING_ACCESSOIRE);
  GiftPaid();
  return due;
}

bool DailyRewardsController::GemsGiftStarted(int gems) {
  PlayerStuff* player = PlayerStuff::Instance();
  return MarkWithPendingGift(player ? gems : 0, player ? player->Gems() + gems : 0,
                             DailyRewardData::NO_PENDING_ACCESSOIRE);
}

bool DailyRewardsController::AccessoireGiftCollected(int accessoire) {
  const bool due = MarkWithPendingGift(0, 0, accessoire);
  if (PlayerStuff* player = PlayerStuff::Instance()) player->AddNewAccessoire(accessoire);  // saves the wallet
  GiftPaid();
  return due;
}

void DailyRewardsController::ScheduleReminder(engine::DateTime fireTime) {
  if (!pushNotificationsController) pushNotificationsController = PushNotificationsController::Instance();
  PushNotificationsController* push = pushNotificationsController.Get();
  if (!push) {
    engine::Log::Warning("Daily gift: no notifications controller; no reminder");
    return;
  }
  push->ScheduleNotificationAndroid(PUSH_TITLE, PUSH_TEXT, fireTime);
}

}  // namespace quimbly
