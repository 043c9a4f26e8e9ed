#pragma once
#include <cstdint>

namespace quimbly {

// An accessory's (and an egg's) rarity. `Skin` marks the accessories tied to skins, `Video` those
// only the video egg yields.
enum class AccessoireRarity : std::int32_t { Common = 0, Rare = 1, Legendary = 2, Skin = 3, Video = 4 };

}  // namespace quimbly
