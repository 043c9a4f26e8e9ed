/*
 * Answers time queries from the active scene's TimeState, looked up on each call, so switching
 * scenes switches the clock. Without an active scene the getters return neutral defaults.
 */
#include "platform/core/Time.h"

#include "platform/core/Scene.h"

namespace engine {

namespace {
const TimeState* State() {
  Scene* s = Scene::Active();
  return s ? &s->time() : nullptr;
}
}  // namespace

float Time::deltaTime() {
  const TimeState* t = State();
  if (!t) return 0.0f;
  // Code shared by Update and FixedUpdate can use one call: inside a fixed step it gets the step
  // length.
  return t->inFixedStep ? t->fixedDeltaTime : t->deltaTime;
}
float Time::unscaledDeltaTime() {
  const TimeState* t = State();
  return t ? t->unscaledDeltaTime : 0.0f;
}
float Time::fixedDeltaTime() {
  const TimeState* t = State();
  return t ? t->fixedDeltaTime : TimeState::FIXED_DELTA_TIME;
}
float Time::time() {
  const TimeState* t = State();
  if (!t) return 0.0f;
  return static_cast<float>(t->inFixedStep ? t->fixedTime : t->time);
}
float Time::unscaledTime() {
  const TimeState* t = State();
  return t ? static_cast<float>(t->unscaledTime) : 0.0f;
}
long Time::frameCount() {
  const TimeState* t = State();
  return t ? t->frameCount : 0;
}
float Time::timeScale() {
  const TimeState* t = State();
  return t ? t->timeScale : 1.0f;
}
void Time::SetTimeScale(float scale) {
  // Negative and NaN values become 0, which pauses scaled time.
  if (Scene* s = Scene::Active()) s->time().timeScale = scale > 0.0f ? scale : 0.0f;
}

}  // namespace engine
