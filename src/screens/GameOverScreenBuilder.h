#pragma once
// The game-over panel as the main scene builds it.
namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace quimbly {

struct ScreensSet;

class GameOverScreen;

// The game-over panel with both revives.
GameOverScreen* BuildGameOverScreen(engine::Scene& scene, engine::GameObject* canvas, ScreensSet& set);

}  // namespace quimbly
