#pragma once
// The program: window, scene, engine systems, the frame loop, screenshots.
#include "app/AppOptions.h"

namespace engine {
class Scene;
}

namespace quimbly {

// Runs until the window closes or the frames asked for are done. Returns the exit code.
int RunApp(const AppOptions& options);

// The animated properties of renderers and of the interface, for the game and the designer's
// tools alike (the module preview plays the same clips). Registering again changes nothing.
void RegisterAnimationBindings();

// Adds the engine systems every scene of the game has (input, drawing, tweens, physics, audio).
// The app adds them before building a scene; tests may do the same.
void AddEngineSystems(engine::Scene& scene, const AppOptions& options);

}  // namespace quimbly
