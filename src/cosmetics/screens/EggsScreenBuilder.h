#pragma once
// Builds the eggs screen (what an editor would store), two screens below the start screen in the
// menu stack: the shelf of egg boxes with their buy buttons and the dimming picture an egg
// flies over to be opened. Laid out on the 1080 x 1920 reference canvas.
#include <functional>

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace quimbly {

class ActiveOnlyDuringSomeGameState;
class EggsScreen;

struct EggsScreenObjects {
  EggsScreen* screen = nullptr;
  ActiveOnlyDuringSomeGameState* stateSwitch = nullptr;
};

// `addSafeArea` gives a node the scene's safe-area fitting.
EggsScreenObjects BuildEggsScreen(engine::Scene& scene, engine::GameObject& canvas,
                                  const std::function<void(engine::GameObject&)>& addSafeArea);

}  // namespace quimbly
