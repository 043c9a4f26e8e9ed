// Engine core: event raises and the frame loop.
#include <benchmark/benchmark.h>

#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace {

// A raise to ten listeners: copies one shared_ptr for the snapshot, allocates nothing.
void BM_EventRaise10(benchmark::State& state) {
  engine::Event<int> event;
  int sum = 0;
  for (int i = 0; i < 10; ++i) event.AddListener([&sum](int v) { sum += v; });
  for (auto _ : state) {
    event.Invoke(1);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * 10);
}
BENCHMARK(BM_EventRaise10);

struct Spinner : engine::Component {
  float angle = 0.0f;
  void Update() override { angle += 1.0f; }
  void FixedUpdate() override { angle -= 0.5f; }
};

// One frame of a scene of 1000 objects with one updating component each (one fixed step).
void BM_SceneTick1000(benchmark::State& state) {
  engine::Scene scene;
  for (int i = 0; i < 1000; ++i) scene.CreateGameObject("O")->AddComponent<Spinner>();
  scene.Tick(0.02f);
  for (auto _ : state) scene.Tick(0.02f);
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_SceneTick1000);

}  // namespace
