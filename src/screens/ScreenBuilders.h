#pragma once
// The builders of the in-run screens, one beside each screen (GameScreenBuilder.cpp, ...): each
// lays its screen out for the 1080 x 1920 reference canvas and registers its state switches in
// `set`. BuildScreens calls them in drawing order and wires the results.
namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace quimbly {

class DailyGiftScreen;
class GameOverScreen;
class GameScreen;
class MessagePopupController;
class PauseScreen;
class TopPanelScreen;
struct ScreensSet;

// The in-run HUD, under the safe area.
GameScreen* BuildGameScreen(engine::Scene& scene, engine::GameObject* safeArea, ScreensSet& set);
// The best run on the start screen, under the wallet bar.
void BuildStartBestScore(engine::Scene& scene, engine::GameObject* safeArea, ScreensSet& set);
// The wallet bar along the top edge.
TopPanelScreen* BuildTopPanel(engine::Scene& scene, engine::GameObject* canvas, ScreensSet& set);
// The leaf and gem that fly into the wallet bar (above every panel).
void BuildFlyIcons(engine::Scene& scene, engine::GameObject* canvas, TopPanelScreen& panel);
// The popup of the caption queue, over the whole canvas.
MessagePopupController* BuildMessagePopup(engine::Scene& scene, engine::GameObject* canvas);
// The game-over panel with both revives.
GameOverScreen* BuildGameOverScreen(engine::Scene& scene, engine::GameObject* canvas, ScreensSet& set);
// The pause panel, under the wallet bar and its flights.
PauseScreen* BuildPauseScreen(engine::Scene& scene, engine::GameObject* canvas, ScreensSet& set);
// The daily gift popup (inactive); it opens on the daily rewards controller's DailyGiftDue when
// the scene has one.
DailyGiftScreen* BuildDailyGiftScreen(engine::Scene& scene, engine::GameObject* canvas);

}  // namespace quimbly
