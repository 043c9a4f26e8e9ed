#pragma once
// Which edge of the safe area an object keeps to.
#include <cstdint>

namespace quimbly {

enum class SafeAreaObjectPosition : std::int32_t { Top = 0, Bottom = 1 };

}  // namespace quimbly
