#pragma once
// The level world of the main scene: the spawner with its backgrounds and side walls, the water,
// the darkness, the special-level randomiser and the progress bar, wired to the game flow.
#include <memory>

#include "platform/core/Result.h"

namespace engine {
class Scene;
}

namespace quimbly {

class Darkness;
class LevelSpawner;
class SpecialLevelProgressBar;
class SpecialLevelsRandomizer;
class Water;
struct LevelsContainer;

struct LevelWorld {
  LevelSpawner* spawner = nullptr;
  Water* water = nullptr;
  Darkness* darkness = nullptr;
  SpecialLevelsRandomizer* randomizer = nullptr;
  SpecialLevelProgressBar* progressBar = nullptr;
  std::shared_ptr<const LevelsContainer> catalogue;
};

// Loads the game's catalogue; on a broken one builds nothing and fails with the catalogue
// checker's message. Call once
// the game-flow hub is awake: the spawner hears the restarts after the worm is respawned.
engine::Result<LevelWorld> BuildLevelWorld(engine::Scene& scene);
// The same with a catalogue already loaded (tests, tools).
engine::Result<LevelWorld> BuildLevelWorld(engine::Scene& scene, std::shared_ptr<const LevelsContainer> catalogue);

// Where the water waits at the start of a run, and where the first module starts.
inline constexpr float WATER_START_Y = -16.5f;
inline constexpr float FIRST_SPAWN_POINT_Y = -1.0f;

}  // namespace quimbly
