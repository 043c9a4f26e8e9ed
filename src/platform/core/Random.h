#pragma once
// Uniform random numbers. Integer draws exclude the upper bound, float draws include both bounds.
// Seeded from the clock unless a seed is given (--seed, or a test fixture).
#include <cstdint>

#include <glm/vec2.hpp>

namespace engine {

struct Random {
  static void InitState(std::uint32_t seed);
  static void InitFromClock();
  static int Range(int minInclusive, int maxExclusive);    // max <= min gives min
  static float Range(float minInclusive, float maxInclusive);
  static float value();                                    // [0, 1]
  static glm::vec2 insideUnitCircle();
  static glm::vec2 onUnitCircle();
};

}  // namespace engine
