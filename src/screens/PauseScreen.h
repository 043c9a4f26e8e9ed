#pragma once
// The panel of a paused run (state Paused): the run so far (metres, best run, leaves, gems), the
// quests' progress, the sound and vibration switches, and four ways out: back to the run,
// restart, exit to the start screen, finish the run. Every way but back first flies the run's
// leaves and gems into the wallet bar and pays them into the wallet, as the game-over panel does.
// Desktop shortcuts: Escape (the back key) and P go back to the run.
#include <functional>
#include <string_view>
#include <vector>

#include "platform/core/EventAccessors.h"
#include "platform/ui/UIScreen.h"
#include "platform/core/Event.h"
#include "platform/render/Sprite.h"
#include "screens/CollectFlight.h"

namespace engine {
class Animator;
}
namespace engine::ui {
class Button;
class Image;
class RectTransform;
class TextLabel;
}  // namespace engine::ui

namespace quimbly {

class QuestIcon;

class TopPanelScreen;

class PauseScreen : public engine::ui::UIScreen {
 public:
  static constexpr float PANEL_HEIGHT = 1700.0f;  // the panel's reference height, canvas units

  // Scene data.
  engine::Handle<engine::ui::TextLabel> scores, bestRun, leaves, gems;
  engine::Handle<engine::ui::Image> soundButton, vibroButton;
  engine::SpritePtr soundOnSprite, soundOffSprite, vibroOnSprite, vibroOffSprite;
  engine::Handle<engine::ui::Button> backButton, restartButton, exitButton, finishButton;
  // The quests' strip and its icon slots; shown while there are active quests.
  engine::Handle<engine::GameObject> questsPanel;
  std::vector<engine::Handle<engine::ui::RectTransform>> questIconSlots;  // each holds at most one icon
  // Scaled and placed so the panel fits below the wallet bar inside the safe area.
  engine::Handle<engine::ui::RectTransform> panelFrame;
  engine::Handle<TopPanelScreen> topPanelScreen;  // found in the scene when not set
  // Wired by the scene: whether a quest was completed in this run (none when unset), and the
  // quests screen's after-run opening (unset: the start screen).
  std::function<bool()> anyQuestCompletedThisRun;
  std::function<void(bool afterRun)> openQuestsScreen;

  void InitScreen() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  bool HandleMessage(std::string_view name, const engine::MessageArg& arg) override;

  void Init();
  void UpdateIconsSet();
  void UpdateQuestIconsProgress();

  void OnClickBack();
  void OnClickRestart();
  void OnClickExit();
  void OnClickFinish();
  void OnClickSoundButton();
  void OnClickVibroButton();
  void Restart();
  void Exit();
  void OpenQuestsScreen();
  void TriggerFadeAnimation();
  void AnimationEndEvent();

  // The collect animation: the run's leaves and gems fly into the wallet bar and are paid into
  // the wallet when they arrive; then `action` runs.
  void StartFly(std::function<void()> action);

  bool Finished() const { return finished; }
  // A way out has been chosen: the panel takes no more choices until it shows again.
  bool Leaving() const { return leaving; }
  bool Flying() const { return flight.Flying(); }

  QUIMBLY_EVENT_ACCESSORS(FadeAnimationEnded, fadeAnimationEnded)

 private:
  bool Choose();
  void SetButtonsInteractable(bool interactable);
  void ShowSwitches();
  void FitPanel();
  TopPanelScreen* TopPanel();

  engine::Handle<engine::Animator> animator;
  engine::Event<> fadeAnimationEnded;
  bool finished = false;
  bool leaving = false;
  CollectFlight flight;
  long enabledFrame = -1;
  float fittedHeight = -1.0f;
  std::vector<engine::Handle<QuestIcon>> slotIcons;  // by slot, the icon it holds
};

}  // namespace quimbly
