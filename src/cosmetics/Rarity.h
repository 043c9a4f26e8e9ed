#pragma once
#include <cstdint>

namespace quimbly {

// A skin's rarity: chooses the egg its reveal shows.
enum class Rarity : std::int32_t { Common = 0, Rare = 1, Legendary = 2 };

}  // namespace quimbly
