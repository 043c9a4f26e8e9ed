#pragma once
// Builds the daily gift popup (inactive) on the screens' canvas, laid out for the 1080 x 1920
// reference screen, and opens it on the daily rewards controller's DailyGiftDue when the scene
// has one.
namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace quimbly {

class DailyGiftScreen;

DailyGiftScreen* BuildDailyGiftScreen(engine::Scene& scene, engine::GameObject* canvas);

}  // namespace quimbly
