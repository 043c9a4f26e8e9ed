#pragma once
// The game's front door, shown before a run on top of the stack of menu screens: play, the start
// through a wormhole (after a rewarded video, once the Wormhole skill is earned), the skill
// icons, the sound and vibration switches and the ways to the quests, skills and shop panels.
// Both starts fade the screen out and start the run when the fade ends.
// Keys for a tester: Space plays, W starts through the wormhole, S opens the shop.
#include <functional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/render/Sprite.h"
#include "platform/ui/UIScreen.h"

namespace engine {
class Animator;
class GameObject;
struct MessageArg;
}  // namespace engine
namespace engine::ui {
class Button;
class Image;
class RectTransform;
class TextLabel;
}  // namespace engine::ui

namespace quimbly {

class SkillIcon;

class StartScreen : public engine::ui::UIScreen {
 public:
  static constexpr const char* FADE_TRIGGER = "Fade";
  static constexpr const char* ANIMATION_END = "AnimationEndEvent";
  static constexpr const char* WORMHOLE_BUTTON_TEMPLATE = "Start lvl {0} <sprite=0>";

  // Raised when the Wormhole video closes or none is ready (the analytics listen).
  static engine::Event<> onWormhole;

  // Scene data.
  engine::Handle<engine::ui::Button> playButton;
  engine::Handle<engine::ui::Image> soundButton, vibroButton;
  engine::SpritePtr soundOnSprite, soundOffSprite, vibroOnSprite, vibroOffSprite;
  engine::Handle<engine::GameObject> defaultButtonsLayout, wormholeButtonsLayout;
  engine::Handle<engine::ui::RectTransform> skillsPanel;
  engine::Handle<engine::ui::TextLabel> wormholeButtonText;
  glm::vec2 skillsPanelDefaultPosition{0.0f, -450.0f};
  glm::vec2 skillsPanelWormholePosition{0.0f, -100.0f};
  engine::Handle<engine::Animator> animator;
  // One icon a skill, paired with the skills manager's list by position.
  std::vector<engine::Handle<SkillIcon>> skillIcons;
  // Wired by the scene: the quests panel (browsing), the skills panel, the wallet bar's fade.
  std::function<void()> openQuests, openSkills, topPanelFade;
  engine::Event<> fadeAnimationEnded;

  void InitScreen() override;
  void OnEnable() override;
  void Update() override;
  bool HandleMessage(std::string_view name, const engine::MessageArg& arg) override;

  void StartGameDefault();
  void StartGameWormholeClicked();
  void OpenQuests();
  void OpenSkills();
  void OpenShop();
  void SoundButtonClicked();
  void VibroButtonClicked();
  // The end of the fade: the run starts.
  void AnimationEndEvent();
  // The quests panel and the prize screen ask the next showing to dive on to these screens.
  void TransferToEggsAfterOpening() { transferToEggs = true; }
  void TransferToWardrobeAfterOpening() { transferToWardrobe = true; }
  // The default buttons, or the wormhole ones while the Wormhole skill is earned.
  void UpdateLayout();
  // Each icon's picture, badge and padlock from its skill.
  void UpdateSkillIcons();

  bool StartButtonPressed() const { return startButtonPressed; }
  // "Start lvl N <sprite=0>" while the Wormhole skill is earned, else "".
  static std::string WormholeButtonText();

 private:
  void Fade();
  void UpdateSwitchPictures();

  bool startButtonPressed = false;
  bool transferToEggs = false;
  bool transferToWardrobe = false;
};

}  // namespace quimbly
