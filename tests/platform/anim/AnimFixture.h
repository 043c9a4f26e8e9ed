/*
 * Builds a fresh scene for each test, with an animator and an event receiver on the same object,
 * and captures the engine's log while the test runs. The animator has no controller until a test
 * passes JSON to Use, for which HoldX can write simple clips. Frames then ticks the scene, and the
 * test reads back the position, the state name, the received events and the logged warnings.
 */
#pragma once
// A scene with one animated object ("rig", children "arm/hand" and "glow") and helpers to give
// it a controller written inline.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

// Records the animation events it receives as "function:float:int:string".
class EventReceiver : public engine::Component {
 public:
  std::vector<std::string> calls;
  // When false, messages are still accepted but not noted.
  bool recording = true;
  bool HandleMessage(std::string_view name, const engine::MessageArg& arg) override {
    if (!recording) return true;
    // The float is cut to a whole number, so 2.75 is recorded as "2".
    calls.push_back(std::string(name) + ":" + std::to_string(static_cast<int>(arg.floatValue)) +
                    ":" + std::to_string(arg.intValue) + ":" + arg.stringValue);
    return true;
  }
  int Count(const std::string& function) const {
    int n = 0;
    // The colon is part of the match, so counting "Step" leaves out "StepLeft".
    for (const auto& c : calls) n += c.rfind(function + ":", 0) == 0 ? 1 : 0;
    return n;
  }
};

class AnimFixture : public ::testing::Test {
 protected:
  // Frames of an exact binary fraction, so elapsed times add up without rounding.
  static constexpr float FRAME = 0.125f;

  void SetUp() override {
    // Capture starts before the objects exist, so warnings from creating them are kept too.
    engine::Log::Capture(&log);
    rig = scene.CreateGameObject("rig");
    arm = scene.CreateGameObject("arm", &rig->transform());
    hand = scene.CreateGameObject("hand", &arm->transform());
    glow = scene.CreateGameObject("glow", &rig->transform());
    receiver = rig->AddComponent<EventReceiver>();
    animator = rig->AddComponent<engine::Animator>();
  }
  void TearDown() override { engine::Log::Capture(nullptr); }

  // A failed parse ends only this helper; the calling test carries on.
  void Use(const std::string& json) {
    engine::ControllerLoadResult r = engine::AnimatorController::Parse(json, "test.json");
    ASSERT_TRUE(r) << r.error;
    animator->SetController(r.value);
  }
  // At the default step, 8 frames make exactly one second.
  void Frames(int n, float dt = FRAME) {
    for (int i = 0; i < n; ++i) scene.Tick(dt);
  }
  float X() const { return rig->transform().localPosition().x; }
  std::string State(int layer = 0) const {
    return std::string(animator->GetCurrentAnimatorStateInfo(layer).name);
  }
  int Warnings(const std::string& part) const {
    int n = 0;
    for (const auto& m : log)
      n += (m.rfind("warning: ", 0) == 0 && m.find(part) != std::string::npos) ? 1 : 0;
    return n;
  }

  std::vector<std::string> log;
  engine::Scene scene;
  engine::GameObject* rig = nullptr;
  engine::GameObject* arm = nullptr;
  engine::GameObject* hand = nullptr;
  engine::GameObject* glow = nullptr;
  EventReceiver* receiver = nullptr;
  engine::Animator* animator = nullptr;
};

// A clip holding localPosition.x at `x`, as JSON.
inline std::string HoldX(float x, float length = 1.0f, bool loop = true) {
  // A single key at time 0 keeps the value constant over the clip.
  return "{\"length\": " + std::to_string(length) + ", \"loop\": " + (loop ? "true" : "false") +
         ", \"curves\": [{\"property\": \"localPosition.x\", \"keys\": [[0, " + std::to_string(x) +
         "]]}]}";
}
