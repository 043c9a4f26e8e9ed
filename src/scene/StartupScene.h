#pragma once
// The start-up scene: a camera, the StartupController and the intro comic, whose slides follow
// one another and end by loading the main scene. What an editor would store.
#include <string>
#include <vector>

#include "platform/core/Scene.h"

namespace quimbly {

// The scene's name for the scene loader.
inline constexpr const char* STARTUP_SCENE = "StartupScene";

void BuildStartupScene(engine::Scene& scene);

// The comic's pictures, first slide first (checked by --check-assets).
std::vector<std::string> ComicsArtFiles();

}  // namespace quimbly
