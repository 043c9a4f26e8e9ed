/*
 * Shows the active quests as rows in sockets, with the current skill's bar, in two modes chosen by
 * Open. Browsing only shows them and offers the back button. After a run each row animates its new
 * progress and reports through QuestItemDone; when all have reported, AllItemsDone lets the quest
 * manager settle the quests and the skill bar fills. AskForUpgrade then leads either to a
 * level-up, which loops back to the bar, or to FinishScreenActions, which shows the ways out.
 * InitScreen has to run first, as it subscribes to the managers that drive these steps.
 */
#include "screens/QuestsScreen.h"

#include <algorithm>
#include <cmath>

#include "audio/AudioClipsKeys.h"
#include "audio/AudioManager.h"
#include "cosmetics/screens/CameraDivingTransitionController.h"
#include "game_flow/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/render/Sprite.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiTweens.h"
#include "progress/PlayerStuff.h"
#include "quests/QuestManager.h"
#include "screens/QuestItem.h"
#include "screens/QuestScreenSkillProgressBarCustomAnimator.h"
#include "screens/SkillsScreen.h"
#include "screens/TopPanelScreen.h"
#include "skills/Skill.h"
#include "skills/SkillsManager.h"

namespace quimbly {

namespace {
void PlayClick() {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayAudio(AudioClipsKeys::ButtonClick);
}

void Show(const engine::Handle<engine::ui::Button>& button, bool shown) {
  if (engine::ui::Button* b = button.Get()) b->gameObject().SetActive(shown);
}

void SetArt(const engine::Handle<engine::ui::Image>& image, const std::string& art) {
  engine::ui::Image* i = image.Get();
  if (i && !art.empty()) i->SetSprite(engine::Sprite::FromAsset(art));
}

// Maps progress 0..1 to 0.05..1, so an empty bar still shows a sliver: 0 gives 0.05, 0.5 gives
// 0.525 and 1 gives 1. Values outside the range are clamped.
float BarValue(float progress) { return std::clamp(progress * 0.95f + 0.05f, 0.05f, 1.0f); }
}  // namespace

// ---- Set-up ----

void QuestsScreen::InitScreen() {
  questManager = QuestManager::Instance();
  skillsManager = SkillsManager::Instance();
  questItems.clear();
  if (QuestManager* quests = questManager.Get()) {
    // The listener is added before the existing quests are read. A quest that came both ways would
    // still get one row, because AddNewQuest skips ids already shown.
    quests->NewActiveQuestAddListener(this, &QuestsScreen::AddNewQuest);
    // Quests the manager handed out before this screen listened.
    for (const ActiveQuestData& entry : quests->ActiveQuestsData())
      if (const Quest* quest = quests->questsLibrary.Find(entry.id))
        AddNewQuest(*quest, quests->GetActiveQuestProgress(entry.id));
  }
  if (SkillsManager* skills = skillsManager.Get()) {
    // The check for an upgrade ends in one of these events: an upgrade starts the animation and
    // sets the flag that later opens the skills screen, while the other event finishes the
    // counting.
    skills->SkillUpgradedAddListener(this, &QuestsScreen::StartSkillUpgradeAnimation);
    skills->SkillUpgradedAddListener([this] { wasSkillUpgrade = true; }, this);
    skills->FinishedGettingExperienceAddListener(this, &QuestsScreen::FinishScreenActions);
  }
  // Recorded here, before any level-up can move the parts.
  if (auto* animator = skillProgressBarCustomAnimator.Get()) animator->RecordDefaults();
  gameObject().SetActive(false);
}

// Searched for once and then kept; if the handle goes empty, the next call searches again.
TopPanelScreen* QuestsScreen::TopPanel() {
  if (!topPanelScreen) topPanelScreen = scene().FindObjectOfType<TopPanelScreen>(true);
  return topPanelScreen.Get();
}

// A finishing row is passed over, so its socket counts as free while its star is still flying.
QuestItem* QuestsScreen::RowInSocket(std::size_t index) const {
  if (index >= questSockets.size() || !questSockets[index]) return nullptr;
  engine::Transform* socket = &questSockets[index]->transform();
  for (const auto& row : questItems)
    if (row && !row->Finishing() && row->transform().parent() == socket) return row.Get();
  return nullptr;
}

// Puts the quest in the first free socket and does nothing when its id is already shown or no
// socket is free.
void QuestsScreen::AddNewQuest(const Quest& quest, float progress) {
  for (const auto& row : questItems)
    if (row && !row->Finishing() && row->quest.id == quest.id) return;  // already shown
  std::size_t free = questSockets.size();
  for (std::size_t i = 0; i < questSockets.size() && free == questSockets.size(); ++i)
    if (questSockets[i] && !RowInSocket(i)) free = i;
  if (free == questSockets.size()) return;  // three rows at most, as three quests
  engine::Transform& socket = questSockets[free]->transform();
  engine::GameObject* made = scene().Instantiate(rowTemplate, socket.position(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f), &socket);
  auto* row = made->GetComponent<QuestItem>();
  if (!row) {
    scene().Destroy(made);
    return;
  }
  if (auto* rect = engine::ui::RectTransform::Of(*made)) rect->SetAnchoredPosition(rowAnchoredPosition);
  row->Init(quest, progress, rewardTarget.Get());
  questItems.emplace_back(row);
  // Pass-level quests stay on top.
  if (quest.type != QuestType::PassLevel || free == 0 || questSockets.empty() || !questSockets[0]) return;
  // A pass-level quest already on top keeps its place, and the new row stays in the socket it got.
  if (QuestItem* top = RowInSocket(0); top && top->quest.type == QuestType::PassLevel) return;
  QuestItem* top = RowInSocket(0);
  if (top) {
    // The two rows trade places. If the new pass-level row went into socket 2, the row from socket
    // 0 moves to socket 2 and the new one to socket 0. The anchored position is set again after
    // each change of parent so that both sit alike in their sockets.
    top->transform().SetParent(&socket, false);
    if (auto* rect = engine::ui::RectTransform::Of(top->gameObject())) rect->SetAnchoredPosition(rowAnchoredPosition);
  }
  row->transform().SetParent(&questSockets[0]->transform(), false);
  if (auto* rect = engine::ui::RectTransform::Of(*made)) rect->SetAnchoredPosition(rowAnchoredPosition);
}

// ---- Showing ----

void QuestsScreen::OnEnable() {
  openedFrame = engine::Time::frameCount();
  // Forgets the height fitted last time, so the panel is fitted afresh on each showing.
  fittedHeight = -1.0f;
  FitPanel();
  ShowSkillBar();
}

void QuestsScreen::OnDisable() {
  // Only a hold this screen took: the run's (after a run), a glide's, or one taken before it
  // opened stay.
  if (blockedScroll)
    if (CameraDivingTransitionController* diving = CameraDivingTransitionController::Instance())
      diving->UnblockScreensScroll();
  blockedScroll = false;
  fadeAnimationEnded.RemoveAllListeners();
}

void QuestsScreen::FitPanel() {
  if (engine::ui::RectTransform* frame = panelFrame.Get()) FitBelowWalletBar(*frame, TopPanel(), PANEL_HEIGHT, fittedHeight);
}

// Draws the current skill as the manager has it now. After an upgrade it must therefore wait until
// the old skill's animation is over, which is why CreateNewProgressBar calls it.
void QuestsScreen::ShowSkillBar() {
  SkillsManager* skills = skillsManager ? skillsManager.Get() : SkillsManager::Instance();
  if (!skills) return;
  skillsManager = skills;
  const SkillsManager::SkillDataTuple data = skills->GetCurrentSkillDataTuple();
  if (engine::ui::Slider* bar = skillProgressBar.Get()) bar->SetValue(BarValue(skills->GetCurrentSkillProgress()));
  if (engine::ui::TextLabel* text = skillRequiredExperience.Get()) {
    // Every skill earned: nothing is left to ask.
    text->gameObject().SetActive(skills->CurrentSkillType() != SkillType::None);
    text->SetText(data.requiredExperienceText + "<sprite=0>");
  }
  if (engine::ui::TextLabel* name = skillName.Get()) name->SetText(data.title);
  SetArt(skillImage, data.icon);
  SetArt(skillBackground, data.background);
  SetArt(progressBarFilling, data.progressBarFilling);
  if (engine::ui::Image* lock = lockIcon.Get()) lock->gameObject().SetActive(data.locked);
  if (engine::ui::Image* fade = fadeUnderLock.Get()) fade->gameObject().SetActive(data.locked);
}

// Resets the leaving and finished flags, so the same screen can be shown again and again. After a
// run the skills button is disabled and no way out is shown until FinishScreenActions.
void QuestsScreen::Open(bool afterRun) {
  gameOver = afterRun;
  leaving = false;
  finished = false;
  if (engine::ui::Button* skills = skillsButton.Get()) skills->interactable = !gameOver;
  Show(exitButton, false);
  Show(nextButton, false);
  Show(finishButton, false);
  Show(eggButton, false);
  Show(backButton, !gameOver);
  SetLeavingButtonsInteractable(true);
  // The take is the left operand, so it is called even when an earlier hold is still ours.
  if (CameraDivingTransitionController* diving = CameraDivingTransitionController::Instance())
    blockedScroll = diving->TakeScreensScroll() || blockedScroll;  // opened again while shown: still ours
  // Shown before the counting starts, so every row's animation plays where it is seen.
  gameObject().SetActive(true);
  if (!gameOver) return;
  if (!questManager) questManager = QuestManager::Instance();
  wasSkillUpgrade = false;
  counting = true;
  // Set before the counter, because SetDoneItemsCounter compares against it.
  rowsToCount = static_cast<int>(questItems.size());
  SetDoneItemsCounter(0);  // with no rows, the counting is over at once
  if (!counting) return;
  // Walks a copy, so a change to questItems during the loop cannot upset the iteration.
  const std::vector<engine::Handle<QuestItem>> rows = questItems;
  for (const auto& handle : rows) {
    QuestItem* row = handle.Get();
    if (!row) {
      // A row that is gone still counts as done; otherwise the total would never be reached.
      QuestItemDone();
      continue;
    }
    const float progress = questManager ? questManager->GetActiveQuestProgress(row->quest.id) : 0.0f;
    row->UpdateProgress(progress, [this] { QuestItemDone(); });
  }
}

void QuestsScreen::Close() {
  gameObject().SetActive(false);
}

// ---- Counting after a run ----

void QuestsScreen::QuestItemDone() {
  engine::Handle<QuestsScreen> self(this);
  engine::TweenSequence().AppendInterval(DONE_ITEM_DELAY).SetLink(*this).OnComplete([self] {
    if (QuestsScreen* screen = self.Get()) screen->SetDoneItemsCounter(screen->DoneItemsCounter() + 1);
  });
}

void QuestsScreen::SetDoneItemsCounter(int value) {
  doneItemsCounter = value;
  if (counting && doneItemsCounter >= rowsToCount) AllItemsDone();
}

// Runs once a count, since `counting` is cleared first. Destroyed and finishing rows are dropped
// from the list, so the next run counts only rows that are still shown. The quests are settled
// before the player is saved and before the skill bar reads its progress.
void QuestsScreen::AllItemsDone() {
  counting = false;
  std::erase_if(questItems, [](const engine::Handle<QuestItem>& row) { return !row || row->Finishing(); });
  if (!questManager) questManager = QuestManager::Instance();
  if (QuestManager* quests = questManager.Get()) quests->CheckQuestsCompletition();  // saves "quests.dat"
  if (PlayerStuff* player = PlayerStuff::Instance()) player->SavePlayerStuff();
  UpdateSkillBar();
}

// Fills the bar to the current progress and then asks for an upgrade. Near-empty targets and
// changes of at most 0.05 are set at once without sound: from 0.50 to 0.54 the bar jumps, from
// 0.50 to 0.70 it is animated. A missing bar or manager skips the filling but not the question, so
// the ways out still appear.
void QuestsScreen::UpdateSkillBar() {
  SkillsManager* skills = skillsManager.Get();
  engine::ui::Slider* bar = skillProgressBar.Get();
  if (!skills || !bar) {
    AskForUpgrade();
    return;
  }
  const float target = BarValue(skills->GetCurrentSkillProgress());
  if (target <= 0.06f || std::abs(target - bar->value()) <= 0.05f) {
    bar->SetValue(target);
    AskForUpgrade();
    return;
  }
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayAudio(AudioClipsKeys::SkillProgress);
  engine::Handle<QuestsScreen> self(this);
  engine::ui::TweenValue(*bar, target, SKILL_BAR_FILLING_TIME).SetLink(*this).OnComplete([self] {
    if (AudioManager* audio = AudioManager::Instance()) audio->StopNonLoopedSound();
    if (QuestsScreen* screen = self.Get()) screen->AskForUpgrade();
  });
}

void QuestsScreen::AskForUpgrade() {
  SkillsManager* skills = skillsManager.Get();
  if (!skills) {
    FinishScreenActions();
    return;
  }
  // Noted before the check, because the manager's current skill may already be the next one when
  // StartSkillUpgradeAnimation runs.
  upgradingType = static_cast<int>(skills->CurrentSkillType());
  skills->CheckForUpgradedSkill();  // an upgrade plays, or the counting finishes
}

// Chooses the animation by whether the lock is showing. The bar still displays the skill that was
// just earned, so the lock icon tells how that skill was drawn before the upgrade. Without an
// animator the next bar comes at once.
void QuestsScreen::StartSkillUpgradeAnimation() {
  if (!gameOver || !gameObject().activeInHierarchy()) return;  // only the after-run counting shows it
  SkillsManager* skills = skillsManager.Get();
  Skill* upgraded = skills ? skills->GetSkillOfType(static_cast<SkillType>(upgradingType)) : nullptr;
  if (!upgraded && skills) upgraded = skills->GetSkillOfType(SkillType::FastAndFrantic);
  QuestScreenSkillProgressBarCustomAnimator* animator = skillProgressBarCustomAnimator.Get();
  engine::Handle<QuestsScreen> self(this);
  auto next = [self] {
    if (QuestsScreen* screen = self.Get()) screen->CreateNewProgressBar();
  };
  if (!animator) {
    next();
    return;
  }
  engine::ui::Image* lock = lockIcon.Get();
  if (lock && lock->gameObject().activeSelf()) animator->PlayLocked(upgraded, next);
  else animator->PlayUnlocked(upgraded, next);
}

// Shows the next skill from an empty bar and goes back to UpdateSkillBar, which asks for an
// upgrade again. Several upgrades earned in one run thus play one after another, until the check
// finds none.
void QuestsScreen::CreateNewProgressBar() {
  ShowSkillBar();
  if (engine::ui::Slider* bar = skillProgressBar.Get()) bar->SetValue(0.0f);
  engine::Handle<QuestsScreen> self(this);
  auto again = [self] {
    if (QuestsScreen* screen = self.Get()) screen->UpdateSkillBar();
  };
  if (auto* animator = skillProgressBarCustomAnimator.Get()) animator->PlayAppear(again);
  else again();
}

// Ends the after-run counting and shows the ways out. The guard ignores calls while browsing,
// while hidden, or a second time before the next Open.
void QuestsScreen::FinishScreenActions() {
  if (!gameOver || finished || !gameObject().activeInHierarchy()) return;
  finished = true;
  if (engine::ui::Button* skills = skillsButton.Get()) skills->interactable = true;
  Show(exitButton, true);
  GameManager* manager = GameManager::Instance();
  PlayerStuff* player = PlayerStuff::Instance();
  // The prize is offered only when its screen is wired, the level is at least 3 and the bonus
  // leaves have not been taken. On level 2, for example, the egg button or the finish button is
  // shown instead of the next button.
  const bool noPrize = !openBonusPrize || !manager || manager->CurrentLevel() < 3 || (player && player->GotBonusLeaves());
  if (noPrize) {
    Show(nextButton, false);
    const bool egg = canAffordEgg && canAffordEgg();
    Show(eggButton, egg);
    Show(finishButton, !egg);
  } else {
    Show(nextButton, true);
    Show(eggButton, false);
    Show(finishButton, false);
  }
  // Cleared before the skills screen opens, so one run's upgrades open it once.
  if (wasSkillUpgrade) {
    wasSkillUpgrade = false;
    if (openSkillsScreen) openSkillsScreen();
  }
}

// ---- Buttons ----

void QuestsScreen::SetLeavingButtonsInteractable(bool interactable) {
  for (engine::ui::Button* b : {exitButton.Get(), backButton.Get(), finishButton.Get(), eggButton.Get(), nextButton.Get()})
    if (b) b->interactable = interactable;
  if (!interactable)
    if (engine::ui::Button* skills = skillsButton.Get()) skills->interactable = false;
}

// Common way out to the game: blocks further choices, waits out the delay, then
// TriggerFadeAnimation hides the screen and runs `whenFaded`. `leaving` stays set until the next
// Open.
void QuestsScreen::Leave(std::function<void()> whenFaded) {
  leaving = true;
  SetLeavingButtonsInteractable(false);
  PlayClick();
  fadeAnimationEnded.AddListener(std::move(whenFaded));
  engine::Handle<QuestsScreen> self(this);
  engine::TweenSequence().AppendInterval(FADE_DELAY).SetLink(*this).OnComplete([self] {
    if (QuestsScreen* screen = self.Get()) screen->TriggerFadeAnimation();
  });
}

// Works only while browsing, and closes at once without the delay in Leave.
void QuestsScreen::OnBackClick() {
  if (leaving || gameOver) return;
  PlayClick();
  Close();
}

void QuestsScreen::OnRestartClick() {
  if (leaving) return;
  if (TopPanelScreen* top = TopPanel()) top->FadeAnimation();
  // The reset comes before the fade; the restart itself waits until the screen is hidden.
  if (GameManager* manager = GameManager::Instance()) manager->ResetGame(false);
  Leave([] {
    if (GameManager* manager = GameManager::Instance()) manager->RestartGame();
  });
}

void QuestsScreen::OnExitClick() {
  if (leaving) return;
  Leave([] {
    if (GameManager* manager = GameManager::Instance()) manager->ExitGame();
  });
}

// The panel's layout has no wardrobe button today; the handler stays for a layout that adds one.
void QuestsScreen::OnHangerClick() {
  if (leaving) return;
  if (goOnToWardrobe) goOnToWardrobe();
  OnExitClick();
}

void QuestsScreen::OnEggClick() {
  if (leaving) return;
  // The destination is announced first, and then the normal exit is taken.
  if (goOnToEggs) goOnToEggs();
  OnExitClick();
}

// Hands over to the bonus prize and hides at once; the game is not left here, so Leave is not
// used.
void QuestsScreen::OnNextClick() {
  if (leaving || !openBonusPrize) return;
  openBonusPrize();
  gameObject().SetActive(false);
}

void QuestsScreen::OnSkillsClick() {
  PlayClick();
  if (openSkillsScreen) openSkillsScreen();
}

void QuestsScreen::TriggerFadeAnimation() {
  // Hiding the screen runs OnDisable, which removes all listeners, so the event is copied first
  // and the copy is invoked. The listeners thus run once, with the screen already inactive.
  engine::Event<> ended = fadeAnimationEnded;
  fadeAnimationEnded.RemoveAllListeners();
  gameObject().SetActive(false);
  ended.Invoke();
}

// ---- Every frame ----

void QuestsScreen::Update() {
  FitPanel();
  // The back key closes a browsing screen only, through its back button while it takes clicks.
  if (gameOver || engine::Time::frameCount() == openedFrame || !engine::Input::BackPressed()) return;
  if (scene().FindObjectOfType<SkillsScreen>()) return;  // the skills panel over this one takes the key
  engine::ui::Button* back = backButton.Get();
  if (back && back->gameObject().activeInHierarchy() && back->IsInteractable()) back->Press();
}

}  // namespace quimbly
