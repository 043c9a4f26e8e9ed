#pragma once
#include <cstdint>

namespace quimbly {

enum class SkillType : std::uint8_t {
  FastAndFrantic = 0,
  Hallelujah = 1,
  Wormhole = 2,
  RubyHunter = 3,
  GrowEvenMore = 4,
  None = 10,
};

}  // namespace quimbly
