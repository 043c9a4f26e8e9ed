#pragma once
// Builds the start screen (what an editor would store): the title logo and the bottom rock in the
// world, the deep soil the menu stack dives into, and the screen's panel on the canvas with the
// play and wormhole buttons, the skill icons, the switches and the ways to the other panels.
// Laid out on the 1080 x 1920 reference canvas.
#include <functional>

namespace engine {
class Camera;
class GameObject;
class Scene;
}  // namespace engine

namespace quimbly {

class ActiveOnlyDuringSomeGameState;
class StartScreen;

struct StartScreenObjects {
  StartScreen* screen = nullptr;
  engine::GameObject* safeArea = nullptr;  // the screen's own safe area: what sits under the wallet bar goes here
  ActiveOnlyDuringSomeGameState* stateSwitch = nullptr;
  ActiveOnlyDuringSomeGameState* depthsSwitch = nullptr;  // the deep soil shows only around the menus
  ActiveOnlyDuringSomeGameState* logoSwitch = nullptr;
  engine::GameObject* wormWholeLogo = nullptr;
  engine::GameObject* bottomRock = nullptr;
  engine::GameObject* mainBackground = nullptr;
  engine::GameObject* secondaryBackground = nullptr;
};

// `addSafeArea` gives a node the scene's safe-area fitting. Call once the skills manager exists
// (one icon a skill).
StartScreenObjects BuildStartScreen(engine::Scene& scene, engine::GameObject& canvas, const engine::Camera& camera,
                                    const std::function<void(engine::GameObject&)>& addSafeArea);

}  // namespace quimbly
