/*
 * Shows the skill cards and plays their changes one after another. Open compares what each card
 * last showed with the manager's present values and queues those that differ. HandleQueue then
 * starts one card and returns; that card's completion callback calls it again, until the queue is
 * empty and closing is allowed. skillsUpdated guards this whole stretch, and
 * currentSkillItemOnFirstPosition follows which card really sits on top, as the order of
 * skillItems never changes.
 */
#include "screens/SkillsScreen.h"

#include "audio/AudioClipsKeys.h"
#include "audio/AudioManager.h"
#include "cosmetics/screens/CameraDivingTransitionController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "screens/SkillItem.h"
#include "screens/TopPanelScreen.h"
#include "skills/Skill.h"
#include "skills/SkillsManager.h"

namespace quimbly {

namespace {
engine::ui::RectTransform* RectOf(SkillItem& item) { return engine::ui::RectTransform::Of(item.gameObject()); }
}  // namespace

void SkillsScreen::InitScreen() {
  skillsManager = SkillsManager::Instance();
  skillItemsToUpdate.clear();
  // The cards are filled from this listener, not here, because they need the skills to be
  // initialized.
  if (SkillsManager* skills = skillsManager.Get()) skills->SkillsInitializedAddListener([this] { SetUpCards(); }, this);
  gameObject().SetActive(false);
}

SkillItem* SkillsScreen::CardOfType(int type) const {
  for (const auto& item : skillItems)
    if (item && static_cast<int>(item->skillType) == type) return item.Get();
  return nullptr;
}

void SkillsScreen::SetUpCards() {
  SkillsManager* skills = skillsManager.Get();
  if (!skills || skillItems.empty() || !skillItems.front()) return;
  // Read before any card moves: this is the top place that later swaps put cards into, so the
  // first entry of skillItems must stand there now.
  firstSkillItemAnchoredPosition = RectOf(*skillItems.front())->anchoredPosition();
  currentSkillItemOnFirstPosition = skillItems.front();
  const SkillType earning = skills->CurrentSkillType();
  for (const auto& handle : skillItems) {
    SkillItem* item = handle.Get();
    Skill* skill = item ? skills->GetSkillOfType(item->skillType) : nullptr;
    if (!skill) continue;
    item->Init(*skill, skills->GetSkillVisibleProgressByType(item->skillType),
               skills->GetCurrentVisualRequiredExperienceByType(item->skillType));
    const bool current = item->skillType == earning;
    // Only the skill being earned shows its bar; the other cards get theirs when HandleQueue
    // animates them.
    item->HandleProgressBarActiveState(current);
    if (current && item != skillItems.front().Get()) MoveSkillItemOnFirstPosition(*item);
  }
}

// Swaps places with the card now on top. With the top at y 500 and this card at 100, the old top
// goes to 100 and this one to 500.
void SkillsScreen::MoveSkillItemOnFirstPosition(SkillItem& item) {
  SkillItem* top = currentSkillItemOnFirstPosition.Get();
  if (top == &item) return;
  // The old top takes this card's place before the card leaves it; in the other order both would
  // end up at the top.
  if (top) RectOf(*top)->SetAnchoredPosition(RectOf(item)->anchoredPosition());
  RectOf(item)->SetAnchoredPosition(firstSkillItemAnchoredPosition);
  currentSkillItemOnFirstPosition = &item;
}

void SkillsScreen::Open() {
  skillsUpdated = false;
  skillItemsToUpdate.clear();
  if (!skillsManager) skillsManager = SkillsManager::Instance();
  if (SkillsManager* skills = skillsManager.Get()) {
    for (const auto& handle : skillItems) {
      SkillItem* item = handle.Get();
      Skill* skill = item ? skills->GetSkillOfType(item->skillType) : nullptr;
      if (!skill) continue;
      // Level is compared as well as experience, because a skill can gain a level and show the
      // same experience number as before.
      if (item->CurrentExperience() != skills->GetSkillVisibleProgressByType(item->skillType) ||
          item->LevelFromLastUpdate() != skill->Level())
        skillItemsToUpdate.push_back(handle);
    }
  }
  // Over the quests panel the swipe is the panel's: closing this leaves it held.
  if (CameraDivingTransitionController* diving = CameraDivingTransitionController::Instance())
    tookScroll = diving->TakeScreensScroll() || tookScroll;
  // Locked before HandleQueue runs, which unlocks it again: at once if nothing changed, otherwise
  // after the last card.
  if (engine::ui::Button* close = closeButton.Get()) close->interactable = false;
  gameObject().SetActive(true);
  HandleQueue();
}

// Each call starts at most one animation. Cards or skills that no longer exist are skipped, so
// they cannot hold up the rest.
void SkillsScreen::HandleQueue() {
  SkillsManager* skills = skillsManager.Get();
  while (!skillItemsToUpdate.empty()) {
    engine::Handle<SkillItem> handle = skillItemsToUpdate.front();
    // Taken off before the animation starts, since a card without a bar calls back at once and
    // that nested call must find the next card.
    skillItemsToUpdate.pop_front();
    SkillItem* item = handle.Get();
    Skill* skill = item && skills ? skills->GetSkillOfType(item->skillType) : nullptr;
    if (!skill) continue;
    item->HandleProgressBarActiveState(true);
    MoveSkillItemOnFirstPosition(*item);
    engine::Handle<SkillsScreen> self(this);
    item->SetNewProgress(*skill, skills->GetSkillVisibleProgressByType(item->skillType),
                         skills->GetCurrentVisualRequiredExperienceByType(item->skillType), [self] {
                           if (SkillsScreen* screen = self.Get()) screen->HandleQueue();
                         });
    return;
  }
  if (skills) {
    SkillItem* top = currentSkillItemOnFirstPosition.Get();
    const SkillType earning = skills->CurrentSkillType();
    // The last animated card may not be the skill being earned now, for example after a level
    // gain, so the right one is brought up before closing is allowed.
    if ((!top || top->skillType != earning))
      if (SkillItem* current = CardOfType(static_cast<int>(earning))) {
        current->HandleProgressBarActiveState(true);
        MoveSkillItemOnFirstPosition(*current);
      }
  }
  skillsUpdated = true;
  if (engine::ui::Button* close = closeButton.Get()) close->interactable = true;
}

void SkillsScreen::Close() {
  if (!skillsUpdated) return;  // the cards are still moving
  // Only a swipe this panel took is given back; one already held by another panel stays held.
  if (tookScroll)
    if (CameraDivingTransitionController* diving = CameraDivingTransitionController::Instance())
      diving->UnblockScreensScroll();
  tookScroll = false;
  gameObject().SetActive(false);
}

void SkillsScreen::OnCloseClick() {
  if (!skillsUpdated) return;
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayAudio(AudioClipsKeys::ButtonClick);
  Close();
}

void SkillsScreen::OnEnable() {
  openedFrame = engine::Time::frameCount();
  // Forgets the height from an earlier showing before fitting, as -1 can match no real one.
  fittedHeight = -1.0f;
  FitPanel();
}

void SkillsScreen::FitPanel() {
  // The search repeats only while the handle is empty.
  if (!topPanelScreen) topPanelScreen = scene().FindObjectOfType<TopPanelScreen>(true);
  if (engine::ui::RectTransform* frame = panelFrame.Get())
    FitBelowWalletBar(*frame, topPanelScreen.Get(), PANEL_HEIGHT, fittedHeight);
}

void SkillsScreen::Update() {
  FitPanel();
  // A back press in the opening frame is ignored, so one press cannot both open and close the
  // panel.
  if (engine::Time::frameCount() == openedFrame || !engine::Input::BackPressed()) return;
  // The back key is the close button: only while it is shown and takes clicks.
  engine::ui::Button* close = closeButton.Get();
  if (skillsUpdated && close && close->gameObject().activeInHierarchy() && close->IsInteractable()) close->Press();
}

}  // namespace quimbly
