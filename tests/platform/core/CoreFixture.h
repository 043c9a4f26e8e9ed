#pragma once
// A scene with fixed frames, a fixed seed and a shared call log for lifecycle tests.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"

namespace engine::test {

using CallLog = std::vector<std::string>;

// Writes "<label>.<Callback>" for every lifecycle callback it receives.
class Recorder : public Component {
 public:
  Recorder(CallLog* log, std::string label) : log_(log), label_(std::move(label)) {}
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void OnDisable() override { Note("OnDisable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void OnDestroy() override { Note("OnDestroy"); }
  const std::string& label() const { return label_; }

 protected:
  void Note(const char* what) { log_->push_back(label_ + "." + what); }

 private:
  CallLog* log_;
  std::string label_;
};

class SceneTest : public ::testing::Test {
 protected:
  static constexpr float FRAME = 1.0f / 50.0f;  // one fixed step per frame

  SceneTest() { Random::InitState(12345); }

  void Step(int frames = 1, float seconds = FRAME) {
    for (int i = 0; i < frames; ++i) scene.Tick(seconds);
  }
  // The calls logged since the last Take().
  CallLog Take() {
    CallLog out;
    out.swap(log);
    return out;
  }
  // Only the entries with this callback name, e.g. Only("Update").
  CallLog Only(const std::string& callback) const {
    CallLog out;
    for (const auto& e : log)
      if (e.size() > callback.size() && e.compare(e.size() - callback.size(), callback.size(), callback) == 0 &&
          e[e.size() - callback.size() - 1] == '.')
        out.push_back(e);
    return out;
  }

  CallLog log;  // declared first: the scene's teardown still writes to it
  Scene scene;
};

}  // namespace engine::test
