#pragma once
// What a quest counts (stored in "quests.dat" as its byte value).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quimbly {

enum class QuestType : std::uint8_t {
  PassLevel = 0,
  CollectLeaves = 1,
  PerfectLevels = 2,
  CollectGems = 3,
  NewSkinRun = 4,
  PassSlimeMeters = 5,
  Revive = 6,
  PassRubyLevel = 7,
  PassSpecialLevel = 8,
  PassCommonSpecialLevel = 9,
  PassRareSpecialLevel = 10,
  PassLegendarySpecialLevel = 11,
  PassLevelWithNoLeaves = 12,
  NewAccessoireRun = 13,
  Die = 14,
};

inline constexpr int QUEST_TYPE_COUNT = 15;

bool IsQuestType(int value);
// The enumeration name; the number for a value outside it (as a stored byte may be).
std::string QuestTypeName(QuestType type);
std::optional<QuestType> QuestTypeFromName(std::string_view name);

}  // namespace quimbly
