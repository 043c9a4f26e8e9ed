#pragma once
// Builds the quests panel (rows, skill bar with its level-up pieces, the buttons) under the
// wallet bar, laid out for the 1080 x 1920 reference screen inside the safe area.

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace quimbly {

class QuestsScreen;

QuestsScreen* BuildQuestsScreen(engine::Scene& scene, engine::GameObject* canvas);

}  // namespace quimbly
