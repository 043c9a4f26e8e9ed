#pragma once
// The pause panel as the main scene builds it.
namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace quimbly {

struct ScreensSet;

class PauseScreen;

// The pause panel, under the wallet bar and its flights.
PauseScreen* BuildPauseScreen(engine::Scene& scene, engine::GameObject* canvas, ScreensSet& set);

}  // namespace quimbly
