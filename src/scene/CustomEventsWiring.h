#pragma once
// Creates the analytics reporter of the main scene and subscribes it to the happenings of the
// game flow, the worm, the screens, the inventory, the quests and the skills.
namespace engine {
class Scene;
}

namespace quimbly {

class CustomEventsController;
class GameManager;
class GameOverScreen;

CustomEventsController* BuildCustomEvents(engine::Scene& scene, GameManager& manager, GameOverScreen* gameOverScreen);

}  // namespace quimbly
