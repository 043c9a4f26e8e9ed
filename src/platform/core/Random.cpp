/*
 * Every draw comes from one shared engine, seeded from the clock on first use. After InitState the
 * sequence repeats only if the same draws are made in the same order, since a draw added in
 * between shifts those that follow.
 */
#include "platform/core/Random.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <random>

namespace engine {

namespace {

std::uint32_t ClockSeed() {
  auto now = std::chrono::high_resolution_clock::now().time_since_epoch().count();
  std::random_device device;
  return static_cast<std::uint32_t>(now) ^ device();
}

std::mt19937& Engine() {
  static std::mt19937 engine(ClockSeed());
  return engine;
}

// [0, 1] with both ends reachable.
double Unit() { return static_cast<double>(Engine()()) / static_cast<double>(std::mt19937::max()); }

}  // namespace

void Random::InitState(std::uint32_t seed) { Engine().seed(seed); }
void Random::InitFromClock() { Engine().seed(ClockSeed()); }

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // The distribution includes both its ends, hence the minus one: Range(0, 3) gives 0, 1 or 2.
  std::uniform_int_distribution<int> d(minInclusive, maxExclusive - 1);
  return d(Engine());
}

float Random::Range(float minInclusive, float maxInclusive) {
  // The bounds may come reversed: from 5 to 2, a Unit() of 0.5 gives 3.5.
  double a = minInclusive, b = maxInclusive;
  float v = static_cast<float>(a + (b - a) * Unit());
  // Rounding to float must not step outside the bounds.
  return std::clamp(v, std::min(minInclusive, maxInclusive), std::max(minInclusive, maxInclusive));
}

float Random::value() { return static_cast<float>(Unit()); }

glm::vec2 Random::insideUnitCircle() {
  double angle = Unit() * 2.0 * 3.14159265358979323846;
  // Half of the draws lie below 0.5 and so land within radius 0.707, which holds half the area.
  double radius = std::sqrt(Unit());  // uniform over the area
  return {static_cast<float>(std::cos(angle) * radius), static_cast<float>(std::sin(angle) * radius)};
}

glm::vec2 Random::onUnitCircle() {
  double angle = Unit() * 2.0 * 3.14159265358979323846;
  return {static_cast<float>(std::cos(angle)), static_cast<float>(std::sin(angle))};
}

}  // namespace engine
