// Tweens: one frame's update of the game's reserved 750 tweens and 50 sequences.
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/TweenManager.h"
#include "platform/tween/TweenSystem.h"

namespace {

constexpr float FRAME = 1.0f / 60.0f;

// 750 float tweens, all running (looping forever so they never finish), with an update
// callback each: the raw cost of the tween machinery per frame.
void BM_Update750Tweens(benchmark::State& state) {
  engine::TweenManager tweens;
  tweens.SetCapacity(750, 50);
  std::vector<float> values(750, 0.0f);
  int updates = 0;
  const engine::Ease eases[] = {engine::Ease::OutQuad, engine::Ease::Linear,
                                engine::Ease::OutBack, engine::Ease::InOutSine};
  for (int i = 0; i < 750; ++i) {
    float* v = &values[static_cast<std::size_t>(i)];
    tweens.To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 0.5f + 0.001f * i)
        .SetEase(eases[i % 4])
        .SetTarget(v)
        .SetLoops(-1, engine::LoopType::Yoyo)
        .OnUpdate([&updates] { ++updates; });
  }
  tweens.Update(FRAME, FRAME);
  for (auto _ : state) {
    tweens.Update(FRAME, FRAME);
    benchmark::DoNotOptimize(values.data());
  }
  state.SetItemsProcessed(state.iterations() * 750);
  state.counters["tweens"] = tweens.TweenCount();
}
BENCHMARK(BM_Update750Tweens);

// 750 transforms moving, through the scene's tween system: what the game actually pays.
void BM_Update750TransformTweens(benchmark::State& state) {
  engine::Scene scene;
  engine::TweenSystem* system = scene.AddSystem<engine::TweenSystem>();
  system->manager().SetCapacity(750, 50);
  for (int i = 0; i < 750; ++i) {
    engine::GameObject* o = scene.CreateGameObject("T");
    engine::TweenLocalMove(o->transform(), glm::vec3(1.0f, 2.0f, 0.0f), 0.5f + 0.001f * i)
        .SetLoops(-1, engine::LoopType::Yoyo);
  }
  for (auto _ : state) system->manager().Update(FRAME, FRAME);
  state.SetItemsProcessed(state.iterations() * 750);
}
BENCHMARK(BM_Update750TransformTweens);

// 50 looping sequences of three chained tweens and a callback.
void BM_Update50Sequences(benchmark::State& state) {
  engine::TweenManager tweens;
  tweens.SetCapacity(750, 50);
  std::vector<float> values(50, 0.0f);
  int calls = 0;
  for (int i = 0; i < 50; ++i) {
    float* v = &values[static_cast<std::size_t>(i)];
    auto to = [&tweens, v](float end, float duration) {
      return tweens.To([v] { return *v; }, [v](float x) { *v = x; }, end, duration);
    };
    tweens.CreateSequence()
        .Append(to(1.05f, 0.2f))
        .Append(to(0.95f, 0.4f))
        .Append(to(1.0f, 0.2f))
        .AppendCallback([&calls] { ++calls; })
        .SetLoops(-1);
  }
  for (auto _ : state) {
    tweens.Update(FRAME, FRAME);
    benchmark::DoNotOptimize(values.data());
  }
  state.SetItemsProcessed(state.iterations() * 50);
}
BENCHMARK(BM_Update50Sequences);

// Creating 750 tweens with callbacks and killing them again (pool reuse, no allocation).
void BM_Create750Tweens(benchmark::State& state) {
  engine::TweenManager tweens;
  tweens.SetCapacity(750, 50);
  std::vector<float> values(750, 0.0f);
  for (auto _ : state) {
    for (int i = 0; i < 750; ++i) {
      float* v = &values[static_cast<std::size_t>(i)];
      tweens.To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 0.5f)
          .SetTarget(v)
          .OnComplete([v] { *v = 0.0f; });
    }
    tweens.KillAll();
  }
  state.SetItemsProcessed(state.iterations() * 750);
}
BENCHMARK(BM_Create750Tweens);

}  // namespace
