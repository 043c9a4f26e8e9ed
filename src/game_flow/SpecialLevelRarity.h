#pragma once
// Rarity of a special level; None means "no special level".
#include <cstdint>

namespace quimbly {

enum class SpecialLevelRarity : std::int32_t { Common = 0, Rare = 1, Legendary = 2, None = 3 };

}  // namespace quimbly
