// Animators: one frame of the animation system for a level's worth of animated objects.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/anim/AnimationSystem.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace {

constexpr float FRAME = 1.0f / 60.0f;

// A spade-like controller: a looping swing (rotation, position, a child's scale, a stepped
// activity flag, one event per loop) and a second state it cross-fades to and back.
const char* CONTROLLER = R"({
  "parameters": [{"name": "Hit", "type": "trigger"}],
  "clips": {
    "Swing": {"length": 1.2, "loop": true, "curves": [
      {"property": "localEulerAngles.z", "interpolation": "hermite", "keys": [[0, -30], [0.6, 30], [1.2, -30]]},
      {"property": "localPosition.y", "keys": [[0, 0], [0.3, 0.2], [0.6, 0], [0.9, 0.2], [1.2, 0]]},
      {"path": "blade", "property": "localScale.x", "keys": [[0, 1], [0.6, 1.1], [1.2, 1]]},
      {"path": "blade", "property": "active", "keys": [[0, 1], [1.1, 0], [1.2, 1]]}],
      "events": [{"time": 0.6, "function": "PlaySpadeSound"}]},
    "Strike": {"length": 0.5, "curves": [
      {"property": "localEulerAngles.z", "keys": [[0, 30], [0.5, -60]]}]}},
  "layers": [{"states": [
    {"name": "Swing", "clip": "Swing", "transitions": [{"to": "Strike", "conditions": [{"parameter": "Hit"}], "duration": 0.1}]},
    {"name": "Strike", "clip": "Strike", "transitions": [{"to": "Swing", "hasExitTime": true, "exitTime": 1, "duration": 0.2}]}]}]})";

struct Receiver : engine::Component {
  int calls = 0;
  bool HandleMessage(std::string_view, const engine::MessageArg&) override {
    ++calls;
    return true;
  }
};

// 60 animated obstacles (about three modules' worth), all on screen, one in ten struck now
// and then so that cross-fades run too.
void BM_Animate60(benchmark::State& state) {
  engine::Scene scene;
  auto controller = engine::AnimatorController::Parse(CONTROLLER, "bench.json").value;
  std::vector<engine::Animator*> animators;
  for (int i = 0; i < 60; ++i) {
    engine::GameObject* o = scene.CreateGameObject("spade" + std::to_string(i));
    scene.CreateGameObject("blade", &o->transform());
    o->AddComponent<Receiver>();
    auto* a = o->AddComponent<engine::Animator>();
    a->SetController(controller);
    a->Play("Swing", -1, static_cast<float>(i) / 60.0f);
    animators.push_back(a);
  }
  engine::AnimationSystem* system = scene.GetSystem<engine::AnimationSystem>();
  long frame = 0;
  for (auto _ : state) {
    if (++frame % 30 == 0)
      for (std::size_t i = static_cast<std::size_t>(frame / 30 % 10); i < animators.size(); i += 10)
        animators[i]->SetTrigger("Hit");
    system->OnTweens(scene, FRAME, FRAME);
  }
  state.SetItemsProcessed(state.iterations() * 60);
}
BENCHMARK(BM_Animate60);

}  // namespace
