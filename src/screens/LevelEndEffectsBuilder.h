#pragma once
// Builds the two decorations of a level end: the confetti of every completed level and the worm's
// partner with her hearts at a skin reveal. Both stay on their own active holders.
namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace quimbly {

class EndLevelEffectController;
class WifeAnimationController;

EndLevelEffectController* BuildEndLevelEffect(engine::Scene& scene, engine::GameObject* canvas);
WifeAnimationController* BuildWifeAnimation(engine::Scene& scene, engine::GameObject* canvas);

}  // namespace quimbly
