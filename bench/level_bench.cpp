// The level world's costs: creating the heaviest module of the catalogue with all its colliders
// (what the spawner does when the worm passes a module's middle), and one simulated frame of the
// main scene while the worm digs through a level (modules, a 14-bone worm, the water; no drawing).
#include <filesystem>
#include <algorithm>
#include <memory>

#include <benchmark/benchmark.h>

#include "common/TutorialDone.h"
#include "game_flow/GameManager.h"
#include "level/LevelCatalogue.h"
#include "level/LevelObstacles.h"
#include "level/LevelsContainer.h"
#include "level/ObstacleRegistry.h"
#include "platform/core/DataFolder.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/render/Camera.h"
#include "platform/tween/TweenSystem.h"
#include "scene/MainScene.h"
#include "worm/WormController.h"
#include "worm/WormMeshGenerator.h"
#include "worm/WormMovement.h"

namespace {

using namespace quimbly;

// The catalogue entry whose map has the most objects.
const ModuleEntry* HeaviestModule(const CatalogueResult& catalogue) {
  const ModuleEntry* heaviest = nullptr;
  std::size_t most = 0;
  for (const auto& [name, level] : catalogue.levels)
    for (const ModuleEntry& entry : level->levelModules)
      if (entry.map && entry.map->objects.size() >= most) {
        most = entry.map->objects.size();
        heaviest = &entry;
      }
  return heaviest;
}

void BM_SpawnModule(benchmark::State& state) {
  RegisterLevelObstacles(ObstacleRegistry::Instance());
  CatalogueResult catalogue = LevelCatalogue::Load(engine::AssetsFolder::Path());
  const ModuleEntry* entry = catalogue ? HeaviestModule(catalogue) : nullptr;
  if (!entry) {
    state.SkipWithError("no level catalogue");
    return;
  }
  engine::Scene scene;
  engine::PhysicsSystem::Of(scene);
  engine::GameObject* spawner = scene.CreateGameObject("LevelSpawner");
  for (auto _ : state) {
    engine::GameObject* module = scene.Instantiate(entry->levelModule, {0.0f, 50.0f, 0.0f},
                                                   glm::quat(1.0f, 0.0f, 0.0f, 0.0f), &spawner->transform());
    benchmark::DoNotOptimize(module);
    state.PauseTiming();
    scene.Destroy(module);
    scene.Tick(0.0f);  // end of frame: the module really goes
    state.ResumeTiming();
  }
  state.SetLabel(entry->moduleID + ", " + std::to_string(entry->map->objects.size()) + " objects");
}
BENCHMARK(BM_SpawnModule)->Unit(benchmark::kMicrosecond);

void BM_SimulatedFrame(benchmark::State& state) {
  constexpr float FRAME = 0.02f;
  engine::Random::InitState(1);
  engine::Scene scene;
  engine::InputSystem* input = scene.AddSystem<engine::InputSystem>();
  scene.AddSystem<engine::TweenSystem>();
  engine::PhysicsSystem::Of(scene);
  engine::DataFolder::SetOverride(std::filesystem::path(QUIMBLY_BINARY_DIR) / "bench-data" / "level");
  quimbly::test::MarkTutorialDone();  // a player past the tutorial: the start screen first
  if (!BuildMainScene(scene)) {
    state.SkipWithError("the main scene could not be built");
    return;
  }
  GameManager* manager = GameManager::Instance();
  for (int i = 0; i < 5; ++i) scene.Tick(FRAME);
  manager->StartGame();
  for (int i = 0; i < 80; ++i) scene.Tick(FRAME);
  WormController* worm = WormOf(*manager);
  WormMeshGenerator* body = worm->GetWormMeshGenerator();
  while (static_cast<int>(body->SpringBones().size()) < WormMeshGenerator::MAX_BONES) body->AddNewWormNode(true, false);
  scene.Tick(FRAME);

  auto finger = [&] {
    const glm::vec3 head = worm->transform().position();
    const glm::vec3 s = engine::Camera::main()->WorldToScreenPoint({head.x, head.y + 6.0f, 0.0f});
    return glm::vec2(s.x, s.y);
  };
  input->InjectTouch(0, engine::TouchPhase::Began, finger());
  for (int i = 0; i < 10; ++i) scene.Tick(FRAME);

  long frames = 0;
  for (auto _ : state) {
    // Keep the blind finger alive through the levels: immortal, and back to digging after a
    // safe module (outside the measurement).
    const bool fullLength = static_cast<int>(body->SpringBones().size()) == WormMeshGenerator::MAX_BONES;
    if (manager->CurrentGameState() != GameState::Game || worm->IsDead() || !worm->IsImmortal() || !fullLength) {
      state.PauseTiming();
      // A shed tail grows back at once: the measured worm always has all its bones.
      while (static_cast<int>(body->SpringBones().size()) < WormMeshGenerator::MAX_BONES)
        body->AddNewWormNode(true, false);
      if (worm->IsDead()) worm->Revive();
      if (manager->CurrentGameState() != GameState::Game) manager->SetGameState(GameState::Game);
      worm->MakeWormImmortal(1000.0f);
      input->InjectTouch(0, engine::TouchPhase::Ended, finger());
      scene.Tick(FRAME);
      input->InjectTouch(0, engine::TouchPhase::Began, finger());
      state.ResumeTiming();
    }
    input->InjectTouch(0, engine::TouchPhase::Moved, finger());
    scene.Tick(FRAME);
    ++frames;
  }
  state.counters["frames"] = static_cast<double>(frames);
  state.counters["y"] = worm->transform().position().y;
  state.counters["bones"] = static_cast<double>(body->SpringBones().size());
  state.SetLabel("main scene digging, no drawing");
}
BENCHMARK(BM_SimulatedFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
