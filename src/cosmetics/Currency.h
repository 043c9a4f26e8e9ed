/*
 * Numbers the two currencies; config loading casts list positions to these values.
 */
#pragma once
#include <cstdint>

namespace quimbly {

enum class Currency : std::int32_t { Leaves = 0, Gems = 1 };

}  // namespace quimbly
