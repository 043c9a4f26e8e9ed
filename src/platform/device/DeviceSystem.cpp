#include "platform/device/DeviceSystem.h"

#include "platform/device/Devices.h"

namespace engine {

DeviceSystem* DeviceSystem::For(Scene& scene) {
  if (DeviceSystem* existing = scene.GetSystem<DeviceSystem>()) return existing;
  return scene.AddSystem<DeviceSystem>();
}

void DeviceSystem::OnTweens(Scene& scene, float deltaTime, float unscaledDeltaTime) {
  (void)deltaTime;
  // The devices are the app's, not the scene's: only the scene being played drives them.
  if (Scene::Active() != &scene) return;
  Devices::Poll(&scene, unscaledDeltaTime);
}

}  // namespace engine
