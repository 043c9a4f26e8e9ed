/*
 * Numbers five chest rarities in 32 bits, Wood 0 to Magic 4.
 */
#pragma once
#include <cstdint>

namespace quimbly {

enum class ScaleChestRarity : std::int32_t { Wood = 0, Copper = 1, Silver = 2, Gold = 3, Magic = 4 };

}  // namespace quimbly
