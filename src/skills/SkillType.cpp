/*
 * Converts between skill types and their names through one table, so both directions agree. A new
 * type needs a row here, or its name reads "None" and is not recognised when looked up.
 */
#include "skills/SkillType.h"

#include <array>
#include <utility>

namespace quimbly {

namespace {
// The size has to match the rows: a spare entry would hold a null name.
constexpr std::array<std::pair<SkillType, const char*>, 7> NAMES{{
    {SkillType::FastAndFrantic, "FastAndFrantic"},
    {SkillType::Hallelujah, "Hallelujah"},
    {SkillType::Wormhole, "Wormhole"},
    {SkillType::RubyHunter, "RubyHunter"},
    {SkillType::GrowEvenMore, "GrowEvenMore"},
    {SkillType::IDontWatchTV, "IDontWatchTV"},
    {SkillType::None, "None"},
}};
}  // namespace

const char* SkillTypeName(SkillType type) {
  for (const auto& [value, name] : NAMES)
    if (value == type) return name;
  return "None";
}

std::optional<SkillType> SkillTypeFromName(std::string_view name) {
  for (const auto& [value, text] : NAMES)
    if (name == text) return value;
  return std::nullopt;
}

}  // namespace quimbly
