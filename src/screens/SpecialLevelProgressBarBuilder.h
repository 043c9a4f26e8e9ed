#pragma once
// Builds the pictures of the special-level bar on the HUD, down the right edge under the pause
// button, and hands them to the level world's bar.
namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace quimbly {

class SpecialLevelProgressBar;

void BuildSpecialLevelProgressBar(engine::Scene& scene, engine::GameObject& hud, SpecialLevelProgressBar& bar);

}  // namespace quimbly
