#pragma once
// The level behaviour's part of every module map: the builders of each map class (obstacles and
// their companions, decorations, tutorial zones, the level counter) and of the module root.
namespace quimbly {

class ObstacleRegistry;

// Physics layer of every module collider; it meets only the worm's layer.
inline constexpr int LEVEL_LAYER = 9;

// Registers every map class and sets the module root builder. Idempotent.
void RegisterLevelObstacles(ObstacleRegistry& registry);

}  // namespace quimbly
