#pragma once
// Polls the devices once per frame for the active scene (Devices::Poll), after Update and the
// routines: web results, advertising notifications and scene loading arrive there.
#include "platform/core/Scene.h"

namespace engine {

class DeviceSystem final : public SceneSystem {
 public:
  // The scene's device system, added when it has none.
  static DeviceSystem* For(Scene& scene);

  void OnTweens(Scene& scene, float deltaTime, float unscaledDeltaTime) override;
};

}  // namespace engine
