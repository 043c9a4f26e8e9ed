// The bot's steering choice, once per frame while it plays: a crowded stretch of a level (leaves,
// gems, spades, a falling blade, spikes, a bumper and slime in view). Its cost is part of every
// frame time the bot's report gives, so it must stay a small share of the 16.7 ms frame.
#include <vector>

#include <benchmark/benchmark.h>

#include "bot/SteeringPlanner.h"

namespace {

using quimbly::bot::ObstacleKind;
using quimbly::bot::SteeringObstacle;

SteeringObstacle Box(ObstacleKind kind, float x, float y, float w, float h, float velocityY = 0.0f) {
  SteeringObstacle o;
  o.kind = kind;
  o.area.min = {x - 0.5f * w, y - 0.5f * h};
  o.area.max = {x + 0.5f * w, y + 0.5f * h};
  o.velocityY = velocityY;
  return o;
}

void BM_BotChooseTargetX(benchmark::State& state) {
  std::vector<SteeringObstacle> obstacles;
  for (int i = 0; i < 16; ++i)  // two rows of leaves weaving across the column
    obstacles.push_back(
        Box(ObstacleKind::Leaf, -2.5f + 0.33f * static_cast<float>(i), 1.0f + 0.6f * static_cast<float>(i), 1, 1));
  obstacles.push_back(Box(ObstacleKind::Gem, 2.0f, 7.0f, 1, 1));
  obstacles.push_back(Box(ObstacleKind::Killer, -1.0f, 4.0f, 1.6f, 3.4f));  // a spade's reach
  obstacles.push_back(Box(ObstacleKind::Killer, 1.5f, 8.0f, 1.6f, 3.4f));
  obstacles.push_back(Box(ObstacleKind::Killer, 0.0f, 16.0f, 1.2f, 1.2f, -8.1f));  // a blade
  obstacles.push_back(Box(ObstacleKind::Killer, -2.5f, 10.0f, 3.0f, 1.0f));        // spikes
  obstacles.push_back(Box(ObstacleKind::Bumper, 2.5f, 3.0f, 2.8f, 2.8f));
  obstacles.push_back(Box(ObstacleKind::Slime, 0.0f, 6.0f, 4.0f, 2.0f));
  quimbly::bot::SteeringSituation situation;
  for (auto _ : state) {
    benchmark::DoNotOptimize(quimbly::bot::ChooseTargetX(situation, obstacles));
  }
  state.counters["obstacles"] = static_cast<double>(obstacles.size());
}
BENCHMARK(BM_BotChooseTargetX);

}  // namespace
