/*
 * Passes pausing and resuming on to the scene and the audio device in mirrored order, so
 * components hear both while audio is awake.
 */
#include "platform/device/ApplicationPause.h"

#include "platform/audio/AudioDevice.h"
#include "platform/core/Scene.h"
#include "platform/render/Window.h"

namespace engine {

void NotifyApplicationPause(Scene& scene, bool paused) {
  if (paused) {
    scene.NotifyApplicationPause(true);
    AudioDevice::Suspend();
  } else {
    AudioDevice::Wake();
    scene.NotifyApplicationPause(false);
  }
}

void ConnectApplicationPause(Window& window, Scene& scene) {
  // The hook keeps a reference, so the scene must outlive it.
  window.SetPauseHook([&scene](bool paused) { NotifyApplicationPause(scene, paused); });
}

}  // namespace engine
