#pragma once
// The daily gift cycle's save record ("rewards.dat").
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "persistence/DateTime.h"
#include "persistence/LoadedRecord.h"
#include "platform/core/Result.h"

namespace quimbly {

// Members default as .NET's do when a file lacks them (no array, the minimum date, 0).
struct DailyRewardData {
  // Stored under the auto-property's backing-field name "<DailyRewardsStatuses>k__BackingField".
  std::optional<std::vector<bool>> DailyRewardsStatuses;
  DateTime nextRewardDateTime;
  DateTime pushRequestDateTime;
  std::int32_t pushRequestCounter = 0;
  // A collected day whose prize may not have reached the player's file yet: how many gems, and
  // the wallet they make once paid; or the accessory of the egg (-1: none). Written only while
  // set, so a settled record keeps the layout older files have (which read as nothing pending).
  std::int32_t pendingGiftGems = 0;
  std::int32_t pendingGiftWallet = 0;
  std::int32_t pendingGiftAccessoire = NO_PENDING_ACCESSOIRE;

  static constexpr std::int32_t NO_PENDING_ACCESSOIRE = -1;
  bool HasPendingGift() const {
    return pendingGiftGems != 0 || pendingGiftWallet != 0 || pendingGiftAccessoire != NO_PENDING_ACCESSOIRE;
  }
  void ClearPendingGift() {
    pendingGiftGems = 0;
    pendingGiftWallet = 0;
    pendingGiftAccessoire = NO_PENDING_ACCESSOIRE;
  }

  // The day of the cycle (1-5) whose gift comes next: one after the last collected day.
  int GetCurrentRewardDay() const;
  // Whether the gift of `day` (1-5) has been collected in this cycle; false outside 1-5.
  bool GetDailyRewardStatus(int day) const;
  // Marks the current day collected (the fifth day closes the cycle: all five cleared) and
  // stores when the next gift may be collected.
  void MarkAsCollected(DateTime nextReward);
  // Five statuses, as this game writes them.
  bool HasFullCycle() const;

  bool operator==(const DailyRewardData&) const = default;  // dates by ticks, as .NET compares them
};

inline constexpr std::size_t DAILY_REWARD_DAYS = 5;

// A new record: five uncollected days, minimum dates of the unspecified kind, counter 0.
DailyRewardData NewDailyRewardData();

// Fails only for a date outside .NET's range, which the reference could not read back.
engine::Result<std::vector<std::uint8_t>> EncodeDailyRewardData(const DailyRewardData& data);
// Strict: an error for anything but a readable DailyRewardData stream.
engine::Result<DailyRewardData> DecodeDailyRewardData(std::span<const std::uint8_t> bytes);

// For the game. No file: a new record (the caller saves it at once). An unreadable file is moved
// aside and logged, and a new record is used.
LoadedRecord<DailyRewardData> LoadDailyRewardData(const std::filesystem::path& path);
// Replaces the file atomically (temporary file, flush, rename); false and logged on failure.
bool SaveDailyRewardData(const std::filesystem::path& path, const DailyRewardData& data,
                         std::string* error = nullptr);

}  // namespace quimbly
