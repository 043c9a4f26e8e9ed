#pragma once
// Minimal stand-in until the start screen is built: a tap starts the run. Once the Wormhole
// skill is earned, a tap on the lowest fifth of the screen (or W) starts it deeper instead, after
// a rewarded video ("StartGameWormhole"); a failed video starts nothing. Each showing lets the
// daily gift open when one is due, and taps wait while a popup holds the scroll lock. S opens the shop.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/ui/UIScreen.h"

namespace engine {
class GameObject;
}

namespace quimbly {

class SkillIcon;

class StartScreen : public engine::ui::UIScreen {
 public:
  static constexpr float WORMHOLE_ZONE = 0.2f;  // of the screen's height, from the bottom

  // One icon a skill, paired with the skills manager's list by position.
  std::vector<engine::Handle<SkillIcon>> skillIcons;
  // Wired by the scene: the quests panel (browsing) and the skills panel.
  std::function<void()> openQuests, openSkills;

  // The skill icons with the quests and skills buttons, in `parent` (a place of the screens'
  // canvas shown before a run).
  void BuildSkillsPanel(engine::GameObject& parent);

  void InitScreen() override;
  void OnEnable() override;
  void Update() override;

  void StartGameWormholeClicked();
  void OpenQuests();
  void OpenSkills();
  // Each icon's picture, badge and padlock from its skill.
  void UpdateSkillIcons();
  // The shop button (and the S key); the shop returns to the start screen.
  void OpenShop();
  // "Start lvl N" while the Wormhole skill is earned, else "".
  static std::string WormholeButtonText();

 private:
  bool startButtonPressed = false;
};

}  // namespace quimbly
