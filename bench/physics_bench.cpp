// One physics step in a level: the worm (head circle and 14 box triggers on one kinematic body,
// every segment moving each step) among 100 static triggers, entering and leaving them as it goes.
#include <cmath>

#include <benchmark/benchmark.h>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody2D.h"

namespace {

using namespace engine;

struct Counter : Component {
  long* contacts = nullptr;
  void OnTriggerEnter2D(Collider2D&) override { ++*contacts; }
  void OnTriggerExit2D(Collider2D&) override { ++*contacts; }
};

void BM_PhysicsStep(benchmark::State& state) {
  constexpr int SEGMENTS = 14;
  constexpr float BONE = 0.3f;
  long contacts = 0;
  Scene scene;
  PhysicsSystem& physics = PhysicsSystem::Of(scene);

  // A column of obstacles, one per unit of height, spread across the width.
  for (int i = 0; i < 100; ++i) {
    GameObject* module = scene.CreateGameObject("Obstacle");
    const float x = std::fmod(static_cast<float>(i) * 2.39f, 6.0f) - 3.0f;
    module->transform().SetPosition({x, static_cast<float>(i), 0.0f});
    auto* box = module->AddComponent<BoxCollider2D>();
    box->size = {0.8f, 0.5f};
    box->isTrigger = true;
    module->AddComponent<Counter>()->contacts = &contacts;
  }

  GameObject* worm = scene.CreateGameObject("Worm");
  worm->layer = 8;
  worm->transform().SetLocalEulerAngles({0.0f, 0.0f, -90.0f});  // the chain trails below the head
  worm->AddComponent<Rigidbody2D>();
  worm->AddComponent<Counter>()->contacts = &contacts;
  auto* head = worm->AddComponent<CircleCollider2D>();
  head->radius = BONE;
  head->offset = {BONE, 0.0f};
  std::vector<Transform*> bones;
  Transform* parent = &worm->transform();
  for (int k = 0; k < SEGMENTS; ++k) {
    GameObject* bone = scene.CreateGameObject("NewBone", parent);
    bone->layer = 8;
    bone->transform().SetLocalPosition({-BONE, 0.0f, 0.0f});
    auto* box = bone->AddComponent<BoxCollider2D>();
    box->isTrigger = true;
    box->size = {BONE, 0.9f};
    box->offset = {BONE * 0.5f, 0.0f};
    bones.push_back(&bone->transform());
    parent = &bone->transform();
  }

  float t = 0.0f;
  long steps = 0;
  for (auto _ : state) {
    t += 0.02f;
    // Up and down the column, swerving, with a wave along the body.
    worm->transform().SetPosition({2.5f * std::sin(t * 1.3f), 50.0f + 48.0f * std::sin(t * 0.25f), 0.0f});
    for (int k = 0; k < SEGMENTS; ++k)
      bones[static_cast<std::size_t>(k)]->SetLocalEulerAngles(
          {0.0f, 0.0f, 12.0f * std::sin(t * 4.0f + static_cast<float>(k) * 0.7f)});
    physics.Step(0.02f);
    ++steps;
  }
  state.counters["callbacks_per_step"] =
      benchmark::Counter(static_cast<double>(contacts) / static_cast<double>(steps > 0 ? steps : 1));
  state.counters["colliders"] = physics.colliderCount();
}
BENCHMARK(BM_PhysicsStep);

}  // namespace
