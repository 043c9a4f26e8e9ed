#pragma once
// Going to the background and coming back (a phone's app switch; a minimised window on the desktop).
namespace engine {

class Scene;
class Window;

// Away: the scene's components hear it first (they save and pause what they own), then every
// voice still sounding pauses. Back: those voices resume, then the components hear it.
void NotifyApplicationPause(Scene& scene, bool paused);
// Makes the window's minimise and restore (and SDL's background and foreground events) do that.
void ConnectApplicationPause(Window& window, Scene& scene);

}  // namespace engine
