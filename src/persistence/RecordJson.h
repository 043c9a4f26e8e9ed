#pragma once
// The save records as JSON, in the shape the reference test data (expected.json) uses, for the
// save tool and the tests.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Result.h"

namespace quimbly {

struct PlayerStuffData;
struct DailyRewardData;
struct QuestsData;

enum class RecordKind : unsigned char { Player, Rewards, Quests };

std::optional<RecordKind> RecordKindFromName(std::string_view name);  // "player", "rewards", "quests"

// One line of JSON. A null CompletedQuestsData and a null ID list both show as "completed": null.
std::string ToJson(const PlayerStuffData& data);
std::string ToJson(const DailyRewardData& data);
std::string ToJson(const QuestsData& data);

// Strict: every key of the shape must be there with the right type and range, and no other.
engine::Result<PlayerStuffData> PlayerStuffDataFromJson(std::string_view text);
engine::Result<DailyRewardData> DailyRewardDataFromJson(std::string_view text);
engine::Result<QuestsData> QuestsDataFromJson(std::string_view text);  // "completed": null -> no CompletedQuestsData

// Decodes whichever of the three records the stream holds, as JSON.
engine::Result<std::string> RecordBytesToJson(std::span<const std::uint8_t> bytes);
engine::Result<std::vector<std::uint8_t>> RecordBytesFromJson(RecordKind kind, std::string_view text);

}  // namespace quimbly
