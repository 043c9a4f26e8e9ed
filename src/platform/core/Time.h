#pragma once
// Frame and physics time of the active scene.

namespace engine {

struct TimeState {
  static constexpr float FIXED_DELTA_TIME = 0.02f;
  static constexpr float MAXIMUM_DELTA_TIME = 1.0f / 3.0f;

  float deltaTime = 0.0f;          // scaled; equals fixedDeltaTime inside FixedUpdate
  float unscaledDeltaTime = 0.0f;
  double time = 0.0;               // scaled seconds since the scene started
  double unscaledTime = 0.0;
  double fixedTime = 0.0;
  float fixedDeltaTime = FIXED_DELTA_TIME;
  float timeScale = 1.0f;
  long frameCount = 0;
  bool inFixedStep = false;
  double fixedAccumulator = 0.0;
};

// Static reading of the active scene's time, for game code.
struct Time {
  static float deltaTime();
  static float unscaledDeltaTime();
  static float fixedDeltaTime();
  static float time();
  static float unscaledTime();
  static long frameCount();
  static float timeScale();
  static void SetTimeScale(float scale);
};

}  // namespace engine
