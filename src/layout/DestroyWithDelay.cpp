/*
 * Takes each frame's time off the remaining delay and destroys its own object at zero or below.
 */
#include "layout/DestroyWithDelay.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"

namespace quimbly {

void DestroyWithDelay::Update() {
  delay -= engine::Time::deltaTime();
  if (delay <= 0.0f) scene().Destroy(&gameObject());
}

}  // namespace quimbly
