#pragma once
// Builds the skills panel (a card a skill, the close button) under the wallet bar, and the row of
// icons of fired skills on the game screen; laid out for the 1080 x 1920 reference screen.

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace quimbly {

class SkillsScreen;
class TriggeredSkillsIcons;

SkillsScreen* BuildSkillsScreen(engine::Scene& scene, engine::GameObject* canvas);
TriggeredSkillsIcons* BuildTriggeredSkillsIcons(engine::Scene& scene, engine::GameObject* gameScreen);

}  // namespace quimbly
