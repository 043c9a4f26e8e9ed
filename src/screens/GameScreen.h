#pragma once
// The in-run HUD: metres and best run, the run's leaves, gems and chests, the pause button, the
// warning signs of blades coming from the top edge, and the triggers of the run, best-run and
// quest-complete captions. Its counters follow whichever worm is current.
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/ui/UIScreen.h"
#include "platform/core/Event.h"
#include "platform/core/Scene.h"

namespace engine {
class Animator;
}
namespace engine::ui {
class Button;
class RectTransform;
class TextLabel;
}  // namespace engine::ui

namespace quimbly {

class GameManager;
class LevelSpawner;
class Messages;
class Obstacle_Alert;
class SpecialLevelProgressBar;

class GameScreen : public engine::ui::UIScreen {
 public:
  static constexpr float PAUSE_INTERACTABLE_DELAY = 2.0f;
  static constexpr float COUNTER_SLIDE_DELAY = 1.0f;
  static constexpr float COUNTER_SLIDE_DURATION = 0.5f;

  // Scene data.
  engine::Handle<Messages> messages;  // the scene's queue when not set
  engine::Handle<engine::ui::TextLabel> gameLeaves, gameGems, gameChests, gameScore, bestRunScore;
  engine::Handle<engine::ui::RectTransform> leavesRectTransform, gemsRectTransform, chestsRectTransform;
  engine::Template alertSign;
  engine::Handle<SpecialLevelProgressBar> specialLevelProgressBar;
  engine::Handle<engine::GameObject> pause;  // the pause button's object
  engine::Handle<engine::Animator> currentScoreAnimator;

  static GameScreen* Instance();

  // The hub's "run!" requests, the tutorial run's HUD and the wormhole start; the warning signs
  // of the alert blades. Call before the hub's object is activated.
  void SubscribeTo(GameManager& manager);
  // Hides the elements at every level end and shows the spawner's special-level bar.
  void SubscribeTo(LevelSpawner& spawner);

  void InitScreen() override;
  void Start() override;
  void Update() override;

  void Init();
  void SubscribeLeavesAndGemsToWorm();
  void UpdateLeaves();
  void UpdateGems();
  void UpdateChests();
  void UpdateScore();
  void UpdateBestScore();
  void OnClickPause();
  void Reappear();

  // Level end (and when the rate-us popup or the super-ruby screen closes) / the run goes on.
  void HideElements();
  void UnhideElements();
  void ShowRubyCounter();
  void ShowChestsCounter();
  void ResetRubyCounterPosition();
  void ResetChestCounterPosition();

  void ForbidRunActivation() { runCanBeActivated = false; }
  void ActivateRUNWithDelay(float delay);
  void ActivateRUN();
  void ActivateRunOnWormAppeared();
  void DeactivatePauseButtonForTutorial();
  void MakePauseButtonInteractable();
  void ActivateBESTRUN();
  void ActivateQUESTCOMPLETE();
  void AddBonusMeters();

  // The HUD sign announcing a blade at `worldPosition`, at the top edge above it; the caller
  // destroys it.
  engine::GameObject* InstantiateAlertSign(glm::vec3 worldPosition);

  bool PauseButtonVisible() const { return pauseButtonVisible; }
  bool PauseButtonInteractable() const;
  bool ElementsHidden() const { return elementsHidden; }
  bool BestRunWasActivated() const { return bestRunWasActivated; }
  bool BestRunCanBeActivated() const { return bestRunCanBeActivated; }

  // "M " and the metres as at least five digits.
  static std::string MetersText(int meters);

 private:
  Messages* MessageQueue() const;
  engine::ui::Button* PauseButton() const;
  void UnhideElementsWhenPlayResumes();
  void ShowElementsAtOnce();
  void SetPauseButtonVisible(bool visible);
  void SetPauseButtonInteractable(bool interactable);
  void SlideCounter(engine::ui::RectTransform* panel, float toX);

  engine::Handle<engine::Animator> animator;
  glm::vec2 defaultLeavesPosition{0.0f};
  glm::vec2 startGemsPosition{0.0f};
  glm::vec2 startChestPosition{0.0f};
  bool runCanBeActivated = true;
  bool bestRunWasActivated = false;
  bool bestRunCanBeActivated = false;
  bool pauseButtonVisible = true;
  bool pauseInteractable = false;
  float pauseInteractableIn = 0.0f;  // seconds of visible HUD until the pause button takes taps
  bool elementsHidden = false;
  engine::ListenerToken tutorialCompleteToken;
};

}  // namespace quimbly
