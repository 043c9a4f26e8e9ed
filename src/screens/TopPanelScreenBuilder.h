#pragma once
// The wallet bar and the icons that fly into it, as the main scene builds them.
namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace quimbly {

struct ScreensSet;

class TopPanelScreen;

// The wallet bar along the top edge.
TopPanelScreen* BuildTopPanel(engine::Scene& scene, engine::GameObject* canvas, ScreensSet& set);
// The leaf and gem that fly into the wallet bar (above every panel).
void BuildFlyIcons(engine::Scene& scene, engine::GameObject* canvas, TopPanelScreen& panel);

}  // namespace quimbly
