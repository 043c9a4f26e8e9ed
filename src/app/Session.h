#pragma once
// --record and --replay around the frame loop. A recording writes down what the game cannot
// know in advance (the seed, the save files and the clock at the start, every input event and
// web answer by frame, the frame times of a window); a replay puts the same back, headless and
// with no bot, and checks that the session ends with the same figures.
#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "app/AppOptions.h"
#include "bot/SessionRecord.h"
#include "platform/core/Clock.h"

namespace engine {
class InputSystem;
class Scene;
}  // namespace engine

namespace quimbly {

// The local clock of a recorded session: the clock at its start plus the game's unscaled time,
// so a replay on another day lives the same day.
class SessionClock final : public engine::LocalClock {
 public:
  explicit SessionClock(engine::DateTime start) : start_(start) {}
  // `secondsBefore`: the unscaled time the scenes before this one lived (the start-up scene's).
  void Follow(const engine::Scene* scene, double secondsBefore = 0.0) {
    scene_ = scene;
    secondsBefore_ = secondsBefore;
  }
  engine::DateTime Now() const override;

 private:
  engine::DateTime start_;
  const engine::Scene* scene_ = nullptr;
  double secondsBefore_ = 0.0;
};

class Session {
 public:
  ~Session();

  // The build a recording belongs to (this program and its assets).
  static std::string ThisBuild();

  // Before the window opens. A replay loads its file and changes `options` to what the recording
  // had (headless, no bot, its seed, its frames, a data folder of its own with its save files).
  // False with `error` when the file is refused or the data folder cannot be prepared.
  bool Begin(AppOptions& options, std::uint32_t& seed, std::string* error);
  // Once the scene and its input exist.
  void Attach(engine::Scene& scene, engine::InputSystem* input, int contentWidth, int contentHeight);
  // Before the scene is replaced (the start-up scene by the main scene): frames and time go on
  // counting from where it stopped once the next scene is attached.
  void Detach();
  // Frames since the session began, across scene changes.
  long Frame() const;
  // Before each frame: a replay queues the frame's input; returns the frame's time.
  float BeforeFrame(long frame, float measuredSeconds);
  // After the loop, with the session's figures. A recording writes its file; a replay that ran to
  // the end compares its figures with the recorded ones. False with `error` on a failure.
  bool Finish(long frames, const nlohmann::json& report, std::string* error);

  bool recording() const { return recording_; }
  bool replaying() const { return replaying_; }

 private:
  bool BeginRecording(const AppOptions& options, std::uint32_t seed, std::string* error);
  bool BeginReplay(AppOptions& options, std::uint32_t& seed, std::string* error);

  AppOptions options_;
  bool recording_ = false;
  bool replaying_ = false;
  bool fixedSteps_ = true;
  bot::SessionRecord record_;
  std::size_t nextInput_ = 0;
  long stopAt_ = 0;
  std::unique_ptr<SessionClock> clock_;
  engine::Scene* scene_ = nullptr;
  engine::InputSystem* input_ = nullptr;
  long framesBefore_ = 0;        // of the scenes detached so far
  double secondsBefore_ = 0.0;   // their unscaled time
};

}  // namespace quimbly
