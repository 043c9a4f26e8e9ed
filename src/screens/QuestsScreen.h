#pragma once
// The quests panel: the active quests in their rows and, under them, the bar toward the next
// skill level. Browsing (from the start screen) it only shows them. After a run it fills each
// row up to the quest's new progress, lets the reached quests fly their stars to the skill bar,
// completes them (new quests come in as new rows), saves both files, fills the skill bar and
// plays every level-up on it before the ways on appear: play again, home, an egg or the bonus
// prize, and the skills panel.
#include <functional>
#include <string_view>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/EventAccessors.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/ui/UIScreen.h"

namespace engine::ui {
class Button;
class Image;
class RectTransform;
class Slider;
class TextLabel;
}  // namespace engine::ui

namespace quimbly {

class QuestItem;
class QuestManager;
class QuestScreenSkillProgressBarCustomAnimator;
class SkillsManager;
class TopPanelScreen;
struct Quest;

class QuestsScreen : public engine::ui::UIScreen {
 public:
  static constexpr float PANEL_HEIGHT = 1700.0f;  // the panel's reference height, canvas units
  static constexpr float DONE_ITEM_DELAY = 0.1f;
  static constexpr float SKILL_BAR_FILLING_TIME = 0.5f;
  static constexpr float FADE_DELAY = 0.2f;

  // Scene data.
  engine::Template rowTemplate;  // a QuestItem
  std::vector<engine::Handle<engine::ui::RectTransform>> questSockets;  // first at the top
  glm::vec2 rowAnchoredPosition{0.0f};  // of a row in its socket
  engine::Handle<engine::ui::Slider> skillProgressBar;
  engine::Handle<engine::ui::TextLabel> skillRequiredExperience, skillName;
  engine::Handle<engine::ui::Image> skillImage, skillBackground, progressBarFilling, lockIcon, fadeUnderLock;
  engine::Handle<engine::ui::RectTransform> rewardTarget;
  engine::Handle<QuestScreenSkillProgressBarCustomAnimator> skillProgressBarCustomAnimator;
  engine::Handle<engine::ui::Button> exitButton, skillsButton, eggButton, nextButton, backButton, finishButton;
  engine::Handle<engine::ui::RectTransform> panelFrame;
  engine::Handle<TopPanelScreen> topPanelScreen;  // found in the scene when not set

  // Wired by the scene. Unset ones are ways that do not exist yet: without a bonus prize screen
  // the next button never shows; without the start screen's dives, the wardrobe and egg buttons only go home.
  std::function<void()> openSkillsScreen;
  std::function<void()> openBonusPrize;
  std::function<bool()> canAffordEgg;
  std::function<void()> goOnToWardrobe, goOnToEggs;

  void InitScreen() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  void Open(bool gameOver);
  void Close();
  void AddNewQuest(const Quest& quest, float progress);

  void OnBackClick();
  void OnRestartClick();
  void OnExitClick();
  void OnNextClick();
  void OnHangerClick();
  void OnEggClick();
  void OnSkillsClick();
  void TriggerFadeAnimation();

  int DoneItemsCounter() const { return doneItemsCounter; }
  void SetDoneItemsCounter(int value);
  bool GameOver() const { return gameOver; }
  bool WasSkillUpgrade() const { return wasSkillUpgrade; }
  const std::vector<engine::Handle<QuestItem>>& QuestItems() const { return questItems; }
  // The row in socket `index`, or nullptr.
  QuestItem* RowInSocket(std::size_t index) const;
  // The counting after a run is over and the ways on are shown.
  bool Finished() const { return finished; }

  QUIMBLY_EVENT_ACCESSORS(FadeAnimationEnded, fadeAnimationEnded)

 private:
  void ShowSkillBar();
  void UpdateSkillBar();
  void AskForUpgrade();
  void QuestItemDone();
  void AllItemsDone();
  void StartSkillUpgradeAnimation();
  void CreateNewProgressBar();
  void FinishScreenActions();
  void Leave(std::function<void()> whenFaded);
  void SetLeavingButtonsInteractable(bool interactable);
  void FitPanel();
  TopPanelScreen* TopPanel();

  engine::Handle<QuestManager> questManager;
  engine::Handle<SkillsManager> skillsManager;
  std::vector<engine::Handle<QuestItem>> questItems;
  engine::Event<> fadeAnimationEnded;
  bool wasSkillUpgrade = false;
  bool blockedScroll = false;  // this screen took the start screen's swipe when it opened
  bool gameOver = false;
  bool counting = false;
  bool finished = false;
  bool leaving = false;
  int doneItemsCounter = 0;
  int upgradingType = -1;  // the skill type the last upgrade request was for
  int rowsToCount = 0;
  float fittedHeight = -1.0f;
  long openedFrame = -1;
};

}  // namespace quimbly
