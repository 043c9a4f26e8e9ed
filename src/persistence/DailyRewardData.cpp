/*
 * Turns the daily gift cycle's record into save-file bytes and back, and moves the cycle on as
 * gifts are collected. Saving encodes the record as an object graph, then as a byte stream, and
 * hands the result, which may be an error, to the save-file helper. Loading runs the other way and
 * starts from a new record, so a failed decode still leaves a usable one. The current day is not
 * stored: it is worked out from the list of statuses each time.
 */
#include "persistence/DailyRewardData.h"

#include <algorithm>

#include "persistence/NrbfReader.h"
#include "persistence/NrbfWriter.h"
#include "persistence/RecordMapping.h"
#include "persistence/SaveFile.h"

namespace quimbly {

using nrbf::PrimitiveType;
using records::RecordBuilder;

namespace {
constexpr const char* STATUSES_MEMBER = "<DailyRewardsStatuses>k__BackingField";
constexpr const char* PENDING_GEMS_MEMBER = "pendingGiftGems";
constexpr const char* PENDING_WALLET_MEMBER = "pendingGiftWallet";
constexpr const char* PENDING_ACCESSOIRE_MEMBER = "pendingGiftAccessoire";
}

DailyRewardData NewDailyRewardData() {
  DailyRewardData d;
  d.DailyRewardsStatuses = std::vector<bool>(DAILY_REWARD_DAYS, false);
  return d;
}

bool DailyRewardData::HasFullCycle() const {
  return DailyRewardsStatuses && DailyRewardsStatuses->size() == DAILY_REWARD_DAYS;
}

// Scans down from the last day, so the highest collected day decides even if an earlier one is
// unset. With days 1 and 2 collected it stops at k = 1 and gives 3; the cap keeps a collected day
// 5 from giving 6.
int DailyRewardData::GetCurrentRewardDay() const {
  if (!DailyRewardsStatuses) return 1;
  const std::vector<bool>& statuses = *DailyRewardsStatuses;
  for (std::size_t k = std::min(statuses.size(), DAILY_REWARD_DAYS); k-- > 0;)
    if (statuses[k]) return std::min(static_cast<int>(k) + 2, static_cast<int>(DAILY_REWARD_DAYS));
  return 1;
}

bool DailyRewardData::GetDailyRewardStatus(int day) const {
  // A decoded list may be shorter than five, so the bound is its own size.
  if (!DailyRewardsStatuses || day < 1 || static_cast<std::size_t>(day) > DailyRewardsStatuses->size()) return false;
  return (*DailyRewardsStatuses)[static_cast<std::size_t>(day - 1)];
}

void DailyRewardData::MarkAsCollected(DateTime nextReward) {
  // A missing or odd-sized list restarts the cycle; this also makes the index and back() below
  // valid.
  if (!HasFullCycle()) DailyRewardsStatuses = std::vector<bool>(DAILY_REWARD_DAYS, false);
  std::vector<bool>& statuses = *DailyRewardsStatuses;
  statuses[static_cast<std::size_t>(GetCurrentRewardDay() - 1)] = true;
  // Collecting day 5 clears the list at once, so the next call to GetCurrentRewardDay gives 1
  // again.
  if (statuses.back()) statuses.assign(DAILY_REWARD_DAYS, false);
  nextRewardDateTime = nextReward;
}

engine::Result<std::vector<std::uint8_t>> EncodeDailyRewardData(const DailyRewardData& d) {
  // A negative tick count would spill into the two kind bits of the raw date.
  if (!d.nextRewardDateTime.IsValid()) return engine::Error{"nextRewardDateTime: ticks out of range"};
  if (!d.pushRequestDateTime.IsValid()) return engine::Error{"pushRequestDateTime: ticks out of range"};
  RecordBuilder b;
  auto date = RecordBuilder::Primitive(PrimitiveType::DateTime);
  const auto int32 = RecordBuilder::Primitive(PrimitiveType::Int32);
  const bool pending = d.HasPendingGift();
  std::vector<RecordBuilder::Member> members{
      {STATUSES_MEMBER, RecordBuilder::PrimitiveArray(PrimitiveType::Boolean)},
      {"nextRewardDateTime", date},
      {"pushRequestDateTime", date},
      {"pushRequestCounter", int32}};
  // One set field is enough to write all three. The values further down must be added under the
  // same condition and in the same order as these members.
  if (pending) {
    members.push_back({PENDING_GEMS_MEMBER, int32});
    members.push_back({PENDING_WALLET_MEMBER, int32});
    members.push_back({PENDING_ACCESSOIRE_MEMBER, int32});
  }
  int cls = b.AddGameClass("DailyRewardData", members);
  std::vector<nrbf::Value> values{b.BooleanArray(d.DailyRewardsStatuses), RecordBuilder::Date(d.nextRewardDateTime),
                                  RecordBuilder::Date(d.pushRequestDateTime), nrbf::Value::Int32(d.pushRequestCounter)};
  if (pending) {
    values.push_back(nrbf::Value::Int32(d.pendingGiftGems));
    values.push_back(nrbf::Value::Int32(d.pendingGiftWallet));
    values.push_back(nrbf::Value::Int32(d.pendingGiftAccessoire));
  }
  nrbf::Value root = b.AddObject(cls, values);
  return nrbf::WriteGraph(b.Finish(root));
}

engine::Result<DailyRewardData> DecodeDailyRewardData(std::span<const std::uint8_t> bytes) {
  auto graph = nrbf::ReadGraph(bytes);
  if (!graph) return engine::Error{graph.error};
  records::DecodeErrors errors;
  // Root() can be dereferenced here because ReadGraph refuses a stream whose root object is
  // missing.
  auto r = records::MemberReader::ForClass(graph.value, *graph.value.Root(), "DailyRewardData", "DailyRewardData",
                                           errors);
  if (!r) return engine::Error{errors.first};
  DailyRewardData d;
  d.DailyRewardsStatuses = r->BooleanArray(STATUSES_MEMBER);
  d.nextRewardDateTime = r->Date("nextRewardDateTime");
  d.pushRequestDateTime = r->Date("pushRequestDateTime");
  d.pushRequestCounter = r->Int32("pushRequestCounter");
  d.pendingGiftGems = r->Int32(PENDING_GEMS_MEMBER);  // 0 when absent
  d.pendingGiftWallet = r->Int32(PENDING_WALLET_MEMBER);
  // An absent member would read as 0, which differs from the "none" value -1 and would make
  // HasPendingGift true.
  if (r->Has(PENDING_ACCESSOIRE_MEMBER)) d.pendingGiftAccessoire = r->Int32(PENDING_ACCESSOIRE_MEMBER);
  if (!errors.first.empty()) return engine::Error{errors.first};
  return d;
}

LoadedRecord<DailyRewardData> LoadDailyRewardData(const std::filesystem::path& path) {
  LoadedRecord<DailyRewardData> loaded{NewDailyRewardData(), {}};
  loaded.info = records::LoadSaveFile(path, [&](std::span<const std::uint8_t> bytes) {
    auto decoded = DecodeDailyRewardData(bytes);
    // Replaced only on success; otherwise the new record set up above stays.
    if (decoded) loaded.record = std::move(decoded.value);
    return decoded.error;
  });
  return loaded;
}

bool SaveDailyRewardData(const std::filesystem::path& path, const DailyRewardData& data, std::string* error) {
  return records::SaveSaveFile(path, EncodeDailyRewardData(data), error);
}

}  // namespace quimbly
