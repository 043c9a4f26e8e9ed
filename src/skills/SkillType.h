#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace quimbly {

enum class SkillType : std::uint8_t {
  FastAndFrantic = 0,
  Hallelujah = 1,
  Wormhole = 2,
  RubyHunter = 3,
  GrowEvenMore = 4,
  // Its own value, so that milestones can earn it like the others (never stored in a save).
  IDontWatchTV = 5,
  None = 10,
};

// The enumeration name ("Hallelujah"); "None" for a value outside it.
const char* SkillTypeName(SkillType type);
// The value of a name as the configuration writes it; nullopt for an unknown name.
std::optional<SkillType> SkillTypeFromName(std::string_view name);

}  // namespace quimbly
