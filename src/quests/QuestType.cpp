/*
 * Turns quest types into their names and back through one table, in which a name's position is the
 * number of its type.
 */
#include "quests/QuestType.h"

#include <array>

namespace quimbly {

namespace {
// The order must follow the enum: "Die" stands at index 14 because its value is 14. Too short a
// list still compiles but leaves null entries, which the name lookup would then compare against.
constexpr std::array<const char*, QUEST_TYPE_COUNT> NAMES{
    "PassLevel",        "CollectLeaves",          "PerfectLevels",        "CollectGems",
    "NewSkinRun",       "PassSlimeMeters",        "Revive",               "PassRubyLevel",
    "PassSpecialLevel", "PassCommonSpecialLevel", "PassRareSpecialLevel", "PassLegendarySpecialLevel",
    "PassLevelWithNoLeaves", "NewAccessoireRun",  "Die",
};
}  // namespace

bool IsQuestType(int value) { return value >= 0 && value < QUEST_TYPE_COUNT; }

std::string QuestTypeName(QuestType type) {
  const int value = static_cast<int>(type);
  return IsQuestType(value) ? NAMES[static_cast<std::size_t>(value)] : std::to_string(value);
}

std::optional<QuestType> QuestTypeFromName(std::string_view name) {
  for (std::size_t i = 0; i < NAMES.size(); ++i)
    if (name == NAMES[i]) return static_cast<QuestType>(i);
  return std::nullopt;
}

}  // namespace quimbly
