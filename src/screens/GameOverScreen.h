#pragma once
// The panel of a dead worm (state PostGame): the run's metres, the best run, the leaves and gems
// of the run, and the ways on: a revive by rewarded video (once a run, with a short countdown),
// a revive for gems at the rising price, the quests screen, or (after a tutorial death) a
// restart. Leaving any way but a revive first flies the run's leaves and gems into the wallet.
#include <functional>
#include <string>

#include "platform/core/EventAccessors.h"
#include "platform/ui/UIScreen.h"
#include "platform/core/Event.h"
#include "screens/CollectFlight.h"

namespace engine {
class Animator;
}
namespace engine::ui {
class Button;
class RectTransform;
class TextLabel;
}  // namespace engine::ui

namespace quimbly {

class Timer;
class TopPanelScreen;

class GameManager;

class GameOverScreen : public engine::ui::UIScreen {
 public:
  static constexpr float SECONDS_ADS_TIMER = 5.0f;
  // The panel's appear animation (config/anim/game_over_screen.json) keeps it clear this long,
  // so the player sees the worm die and turn grey before the panel and its choices come.
  static constexpr float DEATH_MOMENT = 1.0f;
  static constexpr float SECONDS_NO_ADS_TIMER = 1.0f;
  static constexpr float FLY_REST_SCALE = CollectFlight::FLY_REST_SCALE;  // the flying icons at rest
  static constexpr const char* REVIVE_PLACEMENT = "Revive";
  // The panel at rest, in canvas units from its frame's centre: where it sits on a screen
  // without cut-outs, its top (the ribbon's) and its bottom, and the room kept under the wallet bar.
  static constexpr float PANEL_Y = -30.0f;
  static constexpr float PANEL_TOP = PANEL_Y + 765.0f;
  static constexpr float PANEL_BOTTOM = 850.0f - PANEL_Y;
  static constexpr float GAP_BELOW_WALLET_BAR = 40.0f;

  static GameOverScreen* Instance();

  // Marks the tutorial's game over. Call before the hub's object is activated.
  void SubscribeTo(GameManager& manager);

  // Scene data.
  engine::Handle<engine::ui::TextLabel> scores, bestRun, leaves, gems, reviveGemsButtonText;
  engine::Handle<engine::ui::Button> restartButton, reviveAdsButton, reviveGemsButton, nextButton;
  engine::Handle<Timer> reviveAdsTimer;
  engine::Handle<engine::GameObject> reviveAdsTimerBadge;  // the countdown's picture, hidden without a time
  engine::Handle<engine::Animator> skeleton;
  engine::Handle<TopPanelScreen> topPanelScreen;  // found in the scene when not set
  engine::Handle<engine::ui::RectTransform> panelFrame;  // kept below the wallet bar
  // Opens the quests screen in its after-run mode; until there is one, "next" leaves to the
  // start screen.
  std::function<void(bool afterRun)> openQuestsScreen;

  void InitScreen() override;
  void OnEnable() override;
  // Desktop keys, once the panel offers its choices: R the gems revive, V the video, Return a
  // new run (or the tutorial's restart), Escape (the back key) next.
  void Update() override;
  bool HandleMessage(std::string_view name, const engine::MessageArg& arg) override;

  void Init();
  void SetRightLayout();
  void SetLayoutWithReviveAdsButton();
  void SetLayoutWithoutReviveAdsButton();

  void OnClickReviveAds();
  void OnClickReviveGems();
  void OnClickNext();
  void OnClickRestart();
  void Restart();
  void TriggerFadeAnimation();
  void AnimationEndEvent();
  void OpenQuestsScreen();
  void PlaySkeletonAnimation();

  // The collect animation: the run's leaves and gems fly into the wallet bar and are paid into
  // the wallet when they arrive; then `action` runs.
  void StartFly(std::function<void()> action);

  void MarkAsTutorial() { tutorialGameOver = true; }
  bool IsTutorial() const { return tutorialGameOver; }
  bool ReviveButtonWasShown() const { return reviveButtonWasShown; }
  bool Flying() const { return flight.Flying(); }

  QUIMBLY_EVENT_ACCESSORS(FadeAnimationEnded, fadeAnimationEnded)
  QUIMBLY_EVENT_ACCESSORS(ExitPressed, exitPressed)

  // The five texts of the panel, as the game writes them.
  static std::string ScoresText(int meters);
  static std::string BestRunText(int meters);
  static std::string LeavesText(int leaves);
  static std::string GemsText(int gems);
  static std::string ReviveGemsText(int price);

 private:
  void SetButtonsInteractable(bool interactable);
  void FitPanel();
  void HideEverythingChoosable();
  void ShowWithAppear(engine::ui::Button* button);
  TopPanelScreen* TopPanel();
  void PressFromKeyboard();
  bool OffersChoices() const;

  engine::Handle<engine::Animator> animator;
  engine::Event<> fadeAnimationEnded;
  engine::Event<> exitPressed;
  bool tutorialGameOver = false;
  bool reviveButtonWasShown = false;
  CollectFlight flight;
};

}  // namespace quimbly
