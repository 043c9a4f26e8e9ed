#pragma once
// For tests that play from the start screen: today's daily gift has been collected already, so
// its popup does not cover the start screen. Writes "rewards.dat" of the data folder.
#include "persistence/DailyRewardData.h"
#include "platform/core/Clock.h"
#include "platform/core/DataFolder.h"

namespace quimbly::test {

inline void MarkTodaysDailyGiftCollected() {
  DailyRewardData data = NewDailyRewardData();
  const engine::DateTime next = engine::LocalClock::Current().Today().AddDays(1).AddHours(9);
  data.nextRewardDateTime = DateTime{next.ticks, DateTimeKind::Local};
  SaveDailyRewardData(engine::DataFolder::Path() / "rewards.dat", data);
}

}  // namespace quimbly::test
