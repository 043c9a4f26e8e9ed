#include "bot/SteeringPlanner.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace quimbly::bot {

namespace {
constexpr float SAMPLE_STEP = 0.1f;   // units along the path between checks
constexpr int MAX_SAMPLES = 160;      // look-ahead of 16 units at most
constexpr float GRID_STEP = 0.2f;     // spacing of the lanes tried across the column
constexpr float SLOPE_MARGIN = 0.8f;  // the worm is not steered at its very limit
constexpr float HARD_MARGIN = 0.1f;   // beyond the head: touching for sure
constexpr float PICKUP_REACH = 0.8f;  // share of a pick-up's half size the head must meet

// Cost of one unit of path inside the hard and the soft margin of each kind.
struct Repulsion {
  float hard;
  float soft;
};
Repulsion RepulsionOf(ObstacleKind kind) {
  switch (kind) {
    case ObstacleKind::Killer: return {1000.0f, 100.0f};
    case ObstacleKind::Bumper: return {150.0f, 15.0f};
    case ObstacleKind::Slime: return {15.0f, 0.0f};
    default: return {0.0f, 0.0f};
  }
}
bool Attracts(ObstacleKind kind) { return kind == ObstacleKind::Leaf || kind == ObstacleKind::Gem; }
float RewardPerPoint(ObstacleKind kind) { return kind == ObstacleKind::Gem ? 25.0f : 10.0f; }

constexpr float MOVE_COST = 0.5f;        // per unit of sideways travel
constexpr float HYSTERESIS_COST = 0.3f;  // per unit away from last frame's choice

// A box as the head meets it: an obstacle coming down the column is met earlier than where it is
// now, in proportion to the closing speed.
struct Met {
  float x0, x1, y0, y1;
};
Met MeetBox(const SteeringObstacle& o, const SteeringSituation& s) {
  Met m{o.area.min.x, o.area.max.x, o.area.min.y, o.area.max.y};
  if (o.velocityY < 0.0f && s.forwardSpeed > 0.0f) {
    const float k = s.forwardSpeed / (s.forwardSpeed - o.velocityY);
    m.y0 = s.head.y + (m.y0 - s.head.y) * k;
    m.y1 = s.head.y + (m.y1 - s.head.y) * k;
  }
  return m;
}

struct Path {
  std::array<float, MAX_SAMPLES + 1> x{};
  int count = 0;
};

void BuildPath(Path& path, float x0, float targetX, float slope, int samples) {
  path.count = samples + 1;
  const float dx = targetX - x0;
  for (int i = 0; i <= samples; ++i) {
    const float reach = slope * SAMPLE_STEP * static_cast<float>(i);
    path.x[static_cast<std::size_t>(i)] = x0 + std::clamp(dx, -reach, reach);
  }
}

// Units of path inside [x0, x1] between the heights y0 and y1, each unit weighted by how near it is.
float Exposure(const Path& path, const SteeringSituation& s, float x0, float x1, float y0, float y1) {
  const int first = std::max(0, static_cast<int>(std::ceil((y0 - s.head.y) / SAMPLE_STEP)));
  const int last = std::min(path.count - 1, static_cast<int>(std::floor((y1 - s.head.y) / SAMPLE_STEP)));
  float exposure = 0.0f;
  for (int i = first; i <= last; ++i) {
    const float x = path.x[static_cast<std::size_t>(i)];
    if (x < x0 || x > x1) continue;
    const float distance = static_cast<float>(i) * SAMPLE_STEP;
    exposure += SAMPLE_STEP * (2.0f - distance / std::max(s.lookAhead, SAMPLE_STEP));
  }
  return exposure;
}

struct Score {
  float cost = 0.0f;
  float pickups = 0.0f;
  bool safe = true;
};

Score Evaluate(const Path& path, float targetX, const SteeringSituation& s,
               std::span<const SteeringObstacle> obstacles) {
  Score score;
  const float ahead = static_cast<float>(path.count - 1) * SAMPLE_STEP;
  for (const SteeringObstacle& o : obstacles) {
    const Met m = MeetBox(o, s);
    if (Attracts(o.kind)) {
      // Taken when the head passes over it.
      const float cy = 0.5f * (m.y0 + m.y1);
      const float d = cy - s.head.y;
      if (d < -s.headRadius || d > ahead) continue;
      const int i = std::clamp(static_cast<int>(std::lround(d / SAMPLE_STEP)), 0, path.count - 1);
      const float reach = s.headRadius + PICKUP_REACH * 0.5f * (m.x1 - m.x0);
      const float miss = std::abs(path.x[static_cast<std::size_t>(i)] - 0.5f * (m.x0 + m.x1)) / reach;
      if (miss > 1.0f) continue;
      // Sooner is better, and so is through the middle, where steering errors still take it.
      const float nearness = 1.2f - 0.4f * std::max(d, 0.0f) / std::max(s.lookAhead, SAMPLE_STEP);
      const float centred = 1.0f - 0.5f * miss * miss;
      const float reward = RewardPerPoint(o.kind) * o.value * nearness * centred;
      score.pickups += o.value;
      score.cost -= reward;
      continue;
    }
    const Repulsion r = RepulsionOf(o.kind);
    if (r.hard <= 0.0f) continue;
    const float hard = s.headRadius + HARD_MARGIN;
    const float hardExposure = Exposure(path, s, m.x0 - hard, m.x1 + hard, m.y0 - hard, m.y1 + hard);
    if (hardExposure > 0.0f) {
      score.cost += r.hard * hardExposure;
      if (o.kind == ObstacleKind::Killer) score.safe = false;
    }
    if (r.soft > 0.0f) {
      const float soft = s.headRadius + s.clearance;
      score.cost += r.soft * Exposure(path, s, m.x0 - soft, m.x1 + soft, m.y0 - soft, m.y1 + soft);
    }
  }
  score.cost += MOVE_COST * std::abs(targetX - s.head.x) + HYSTERESIS_COST * std::abs(targetX - s.previousTargetX);
  return score;
}
}  // namespace

SteeringChoice ChooseTargetX(const SteeringSituation& s, std::span<const SteeringObstacle> obstacles) {
  const float lane = std::max(0.0f, s.laneHalfWidth);
  const float slope = s.forwardSpeed > 0.0f ? SLOPE_MARGIN * s.lateralSpeed / s.forwardSpeed : 0.0f;
  const int samples = std::clamp(static_cast<int>(std::ceil(s.lookAhead / SAMPLE_STEP)), 1, MAX_SAMPLES);

  SteeringChoice best;
  float bestCost = 0.0f;
  bool first = true;
  Path path;
  auto consider = [&](float x) {
    x = std::clamp(x, -lane, lane);
    BuildPath(path, s.head.x, x, slope, samples);
    const Score score = Evaluate(path, x, s, obstacles);
    if (first || score.cost < bestCost) {
      first = false;
      bestCost = score.cost;
      best = {x, score.safe, score.pickups};
    }
  };
  // Straight on first, so that it wins every tie.
  consider(s.head.x);
  consider(s.previousTargetX);
  for (const SteeringObstacle& o : obstacles)
    if (Attracts(o.kind)) consider(0.5f * (o.area.min.x + o.area.max.x));
  const int steps = static_cast<int>(std::floor(2.0f * lane / GRID_STEP + 0.5f));
  for (int i = 0; i <= steps; ++i) consider(-lane + static_cast<float>(i) * GRID_STEP);
  return best;
}

glm::vec2 FingerOffsetFor(float lateralVelocity, float speed, float turningModifier, float distance) {
  constexpr float MAX_TURN = 0.3f;  // the most the worm takes of the finger's side
  constexpr float SATURATED = 0.5f;  // beyond the limit, with room for rounding to whole pixels
  constexpr float SIDEWAYS_FACTOR = 1.2f;
  const float perUnit = speed * SIDEWAYS_FACTOR * turningModifier;
  float a = perUnit > 0.0f ? lateralVelocity / perUnit : 0.0f;
  if (a >= MAX_TURN) a = SATURATED;
  else if (a <= -MAX_TURN) a = -SATURATED;
  const float along = std::abs(distance);
  return {a * along / std::sqrt(1.0f - a * a), distance};
}

float LateralVelocityToward(float x, float targetX, float maxLateralSpeed, float gain) {
  return std::clamp((targetX - x) * gain, -maxLateralSpeed, maxLateralSpeed);
}

}  // namespace quimbly::bot
