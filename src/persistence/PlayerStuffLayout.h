#pragma once
// The player record as the game itself writes it: one fixed run of bytes with the values in known
// places. Saving and loading go through here without building an object graph; the general graph
// reader and writer stay the authority, and this must agree with them byte for byte. Internal to
// persistence/.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "persistence/PlayerStuffData.h"

namespace quimbly::records {

// The same bytes the graph writer gives for `data`.
std::vector<std::uint8_t> WritePlayerStuffLayout(const PlayerStuffData& data);

// The record, when `bytes` hold exactly the fixed layout (as this game and the reference
// serialiser write it, any list capacity and version); nullopt for anything else, which the
// graph reader must then decide. Never a different answer than the graph reader's.
std::optional<PlayerStuffData> ReadPlayerStuffLayout(std::span<const std::uint8_t> bytes);

}  // namespace quimbly::records
