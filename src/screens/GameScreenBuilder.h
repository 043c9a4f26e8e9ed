#pragma once
// The HUD as the main scene builds it.
namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace quimbly {

struct ScreensSet;

class GameScreen;

// The in-run HUD, under the safe area.
GameScreen* BuildGameScreen(engine::Scene& scene, engine::GameObject* safeArea, ScreensSet& set);
// The best run on the start screen, under the wallet bar.
void BuildStartBestScore(engine::Scene& scene, engine::GameObject* safeArea, ScreensSet& set);

}  // namespace quimbly
