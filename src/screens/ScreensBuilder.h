#pragma once
// Builds the in-run screens of the main scene (what an editor would store): the HUD, the wallet
// bar, the game-over panel with its revive prices, the pause panel, the quests panel, the message popup; wires them
// to GameManager and the message queue. Laid out for the 1080 x 1920 portrait reference screen,
// anchored to the edges of the safe area.
#include <string>
#include <vector>

#include "platform/core/Object.h"

namespace engine {
class GameObject;
class Scene;
}

namespace engine::ui {
class UIScreen;
}  // namespace engine::ui

namespace quimbly {

class ActiveOnlyDuringSomeGameState;
class DailyGiftScreen;
class EndLevelEffectController;
class RateUsPopup;
class WifeAnimationController;
class GameManager;
class GameOverScreen;
class GameScreen;
class MessagePopupController;
class Messages;
class QuestsScreen;
class SkillsScreen;
class TriggeredSkillsIcons;
class ScreensInitializator;
class ShopScreen;
class TopPanelScreen;

struct ScreensSet {
  GameScreen* gameScreen = nullptr;
  TopPanelScreen* topPanelScreen = nullptr;
  GameOverScreen* gameOverScreen = nullptr;
  MessagePopupController* messagePopupController = nullptr;
  DailyGiftScreen* dailyGiftScreen = nullptr;
  QuestsScreen* questsScreen = nullptr;
  SkillsScreen* skillsScreen = nullptr;
  TriggeredSkillsIcons* triggeredSkillsIcons = nullptr;
  EndLevelEffectController* endLevelEffect = nullptr;
  WifeAnimationController* wifeAnimation = nullptr;  // the partner at a skin reveal
  RateUsPopup* rateUsPopup = nullptr;                // its store link is a service setting  // to subscribe once the skills exist
  ShopScreen* shopScreen = nullptr;
  // For the screens initializer: the switches to bring up and the screens to initialise.
  std::vector<ActiveOnlyDuringSomeGameState*> stateSwitches;
  std::vector<engine::ui::UIScreen*> screens;
  std::string error;  // a broken configuration asset; the game must not start then

  explicit operator bool() const { return error.empty(); }
  // Appends the switches and screens to the initializer's lists.
  void AddTo(ScreensInitializator& initializer) const;
};

// Call before GameManager's object is activated: it sets the manager's HUD, game-over screen
// and revive prices, and the queue's popup.
ScreensSet BuildScreens(engine::Scene& scene, GameManager& manager, Messages& messages);

}  // namespace quimbly
