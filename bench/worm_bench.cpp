// The worm's body: one spring pass over a full chain (every frame of a moving worm) and the
// rebuild for one new segment at the longest length (every grown segment).
#include <benchmark/benchmark.h>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/tween/TweenSystem.h"
#include "worm/SpringBone.h"
#include "worm/SpringManager.h"
#include "worm/WormMeshGenerator.h"
#include "worm/WormTemplate.h"

namespace {

constexpr float FRAME = 1.0f / 60.0f;

engine::GameObject* SpawnWorm(engine::Scene& scene, int nodes) {
  engine::Template worm{"Worm", [nodes](engine::GameObject& root) {
                          root.AddComponent<quimbly::SpringManager>();
                          root.AddComponent<quimbly::WormMeshGenerator>()->nodesCount = nodes;
                          quimbly::BuildWormBody(root);
                        }};
  engine::GameObject* root = scene.Instantiate(worm);
  scene.Tick(FRAME);
  scene.Tick(FRAME);
  return root;
}

// One pass of the spring chain over 14 bones while the worm swings from side to side.
void BM_SpringUpdate(benchmark::State& state) {
  engine::Scene scene;
  scene.AddSystem<engine::TweenSystem>();
  engine::GameObject* root = SpawnWorm(scene, quimbly::WormMeshGenerator::MAX_BONES - 1);
  auto* springs = root->GetComponent<quimbly::SpringManager>();
  springs->SetEnabled(true);
  long frame = 0;
  for (auto _ : state) {
    root->transform().Translate({(frame++ % 40) < 20 ? 0.1f : -0.1f, 0.13f, 0.0f}, true);
    springs->LateUpdate();
    benchmark::ClobberMemory();
  }
  state.counters["bones"] = static_cast<double>(springs->springBones.size());
}
BENCHMARK(BM_SpringUpdate);

// Growing from 13 to 14 bones: straightening, the new bone and its parts, the mesh and the
// outline rebuilt, as WormController::Grow asks for it. The cut back to 13 is not timed.
void BM_AddNewWormNode(benchmark::State& state) {
  engine::Scene scene;
  scene.AddSystem<engine::TweenSystem>();
  engine::GameObject* root = SpawnWorm(scene, quimbly::WormMeshGenerator::MAX_BONES - 2);
  auto* generator = root->GetComponent<quimbly::WormMeshGenerator>();
  // No pieces left behind by the untimed cuts.
  generator->cutPieceTemplate = {};
  generator->shedTailTemplate = {};
  for (auto _ : state) {
    generator->AddNewWormNode(false, false);
    state.PauseTiming();
    const auto& bones = generator->SpringBones();
    quimbly::SpringBone* last = bones.back();
    generator->CutOnCertainBone(last, last->transform().position(), true);
    scene.Tick(FRAME);  // the cut-off bones and piece go at the frame's end
    state.ResumeTiming();
  }
  state.counters["bones"] = static_cast<double>(generator->SpringBones().size() + 1);
}
BENCHMARK(BM_AddNewWormNode);

}  // namespace
