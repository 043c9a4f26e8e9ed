#pragma once
// The touch-area hint of the main scene: its area and finger ride with the camera.
#include <string>
#include <vector>

namespace engine {
class GameObject;
class Scene;
class Transform;
}  // namespace engine

namespace quimbly {

class ClickArea;

// Call once the game-flow hub is awake (the hint hears its run starts and restarts).
ClickArea* BuildClickArea(engine::Scene& scene, engine::Transform& camera, engine::GameObject* leftRelief,
                          engine::GameObject* rightRelief);

// The hint's pictures (checked by --check-assets).
std::vector<std::string> ClickAreaArtFiles();

}  // namespace quimbly
