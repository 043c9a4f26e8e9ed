/*
 * Runs the daily gift from opening to payment and closing. Open resets the state and dresses the
 * cards; OnCollectClick then takes either the egg path, where the breaking egg grants its
 * accessory, or the gem path, where flying gems pay on arrival. Both paths meet in TryToClose,
 * which waits until entryAnimationFinished and gemsCollected are both set. CommitGift settles the
 * payment once per opening, and the collecting flag holds off further clicks until Closed.
 */
#include "screens/DailyGiftScreen.h"

#include <algorithm>

#include "audio/AudioClipsKeys.h"
#include "audio/AudioManager.h"
#include "cosmetics/screens/CameraDivingTransitionController.h"
#include "game_flow/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/core/Wiring.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiTweens.h"
#include "progress/DailyRewardsController.h"
#include "progress/PlayerStuff.h"
#include "screens/DailyGiftEgg.h"
#include "screens/DailyGiftEntry.h"
#include "screens/DailyGiftLastEntry.h"
#include "screens/TopPanelScreen.h"

namespace quimbly {

// Static, so listeners need no screen instance. It carries the number of the collected day,
// counted from 1.
engine::Event<int> DailyGiftScreen::onRewardCollected;

namespace {
void PlaySound(const char* key) {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayAudio(key);
}

// The egg tried for each rarity, in this order.
constexpr struct {
  AccessoireRarity rarity;
  DailyGiftEggRarity egg;
  const char* text;
} EGG_CHOICES[] = {
    {AccessoireRarity::Video, DailyGiftEggRarity::Video, "1 video egg"},
    {AccessoireRarity::Common, DailyGiftEggRarity::Common, "1 common egg"},
    {AccessoireRarity::Rare, DailyGiftEggRarity::Rare, "1 rare egg"},
    {AccessoireRarity::Legendary, DailyGiftEggRarity::Legendary, "1 legendary egg"},
};
}  // namespace

// The number is a DailyGiftEggRarity value, not an AccessoireRarity: 3 gives "1 legendary egg".
const char* DailyGiftScreen::EggText(int rarity) {
  for (const auto& choice : EGG_CHOICES)
    if (static_cast<int>(choice.egg) == rarity) return choice.text;
  return "";
}

DailyRewardsController* DailyGiftScreen::Controller() {
  // The handle caches the lookup and is filled again whenever it is found empty; TopPanel and
  // Diving work the same way.
  if (!dailyRewardsController) dailyRewardsController = DailyRewardsController::Instance();
  return dailyRewardsController.Get();
}

TopPanelScreen* DailyGiftScreen::TopPanel() {
  if (!topPanelScreen) topPanelScreen = scene().FindObjectOfType<TopPanelScreen>(true);
  return topPanelScreen.Get();
}

CameraDivingTransitionController* DailyGiftScreen::Diving() {
  if (!cameraDivingController) cameraDivingController = CameraDivingTransitionController::Instance();
  return cameraDivingController.Get();
}

// ---- Opening ----

void DailyGiftScreen::Open() {
  // Offered again while this one is still being collected: the running collection goes on.
  if (open) return;
  // SetStatusVisuals uses the controller without checking it, so the screen must not open without
  // one.
  if (!Controller()) {
    engine::Log::Error("Daily gift: no daily rewards controller; the gift screen stays closed");
    return;
  }
  open = true;
  collecting = false;
  // Must be cleared for each opening, or CommitGift would take the new gift for one already
  // settled.
  committed = false;
  closing = false;
  entryAnimationFinished = false;
  diveIntoWardrobeAfterClosing = false;
  gameObject().SetActive(true);
  FitPanel();
  SetStatusVisuals();
  UpdateLastDayRewardVisuals();
  gemsCollected = false;
  // Paired with the unblocking in TryToClose, so scrolling stays blocked until the gift has been
  // collected.
  if (CameraDivingTransitionController* diving = Diving()) diving->BlockScreensScroll();
}

void DailyGiftScreen::Update() { FitPanel(); }

void DailyGiftScreen::FitPanel() {
  if (engine::ui::RectTransform* frame = panelFrame.Get()) FitBelowWalletBar(*frame, TopPanel(), FRAME_HEIGHT, fittedHeight);
}

// The first day not yet collected counts as today's gift, days collected get the checkmark, and
// the rest are still to come. With days 1 and 2 collected, day 3 is lit, day 4 gets the tomorrow
// tag and day 5 stays plain.
void DailyGiftScreen::SetStatusVisuals() {
  DailyRewardsController* controller = Controller();
  bool todayFound = false;
  for (std::size_t i = 0; i < dailyGiftEntries.size(); ++i) {
    DailyGiftEntry* entry = dailyGiftEntries[i].Get();
    if (!entry) continue;
    const int day = static_cast<int>(i) + 1;
    // CloseAnimation leaves the cards at scale 0, so they are brought back before they are shown
    // again.
    entry->transform().SetLocalScale(glm::vec3(1.0f));
    entry->ShowTomorrowLabel(false);
    entry->SetRubies(controller->dailyRewardsConfig.RubiesOfDay(day));
    if (controller->GetDailyRewardStatus(day)) {
      entry->SetInactiveVisuals(greenLabel);
    } else if (!todayFound) {
      todayFound = true;
      entry->SetActiveVisuals(redLabel);
      if (i + 1 < dailyGiftEntries.size())
        if (DailyGiftEntry* next = dailyGiftEntries[i + 1].Get()) next->ShowTomorrowLabel(true);
    } else {
      // Every card's turn in this loop starts by hiding its tag, including one just set from the
      // card before, so the tag is worked out again here. The card before must be uncollected and
      // highlighted, which holds just for today's card.
      const bool tomorrow = i > 0 && dailyGiftEntries[i - 1] && !controller->GetDailyRewardStatus(day - 1) &&
                            dailyGiftEntries[i - 1]->Highlighted();
      entry->SetDefaultVisuals(purpleLabel);
      entry->ShowTomorrowLabel(tomorrow);
    }
  }
  if (engine::ui::CanvasGroup* button = collectButtonCanvasGroup.Get()) {
    // Undoes HideCollectButton. Its tweens are stopped first, or a running fade could take the
    // button away again.
    engine::KillTweens(button);
    button->alpha = 1.0f;
    button->interactable = true;
  }
  if (engine::ui::RectTransform* button = collectButtonRectTransform.Get()) {
    engine::KillTweens(&button->transform());
    button->transform().SetLocalScale(glm::vec3(1.0f));
  }
  if (engine::ui::CanvasGroup* group = screenCanvasGroup.Get()) {
    // The closing fade leaves the whole screen at alpha 0, so this must be undone too.
    engine::KillTweens(group);
    group->alpha = 1.0f;
  }
}

void DailyGiftScreen::UpdateLastDayRewardVisuals() {
  DailyGiftLastEntry* last = lastEntry.Get();
  if (!engine::Wired(last != nullptr, "DailyGiftScreen.lastEntry")) return;
  // Clearing the active egg first makes the gem path the default; OnCollectClick later reads this
  // choice through LastEntryStatus.
  last->HideEggs();
  PlayerStuff* player = PlayerStuff::Instance();
  for (const auto& choice : EGG_CHOICES) {
    // The first rarity with something left wins: with no video accessories left but three common
    // ones, the common egg is shown. Without a player no rarity qualifies and the day shows gems.
    if (!player || player->AmountOfNotOpenedAccessoiresOfRarity(choice.rarity) <= 0) continue;
    if (engine::GameObject* gems = rubiesLayout.Get()) gems->SetActive(false);
    if (engine::GameObject* egg = eggLayout.Get()) egg->SetActive(true);
    last->ShowEgg(choice.egg);
    if (engine::ui::TextLabel* text = eggText.Get()) text->SetText(choice.text);
    return;
  }
  // Every accessory is owned: the last day pays gems like the others.
  if (engine::GameObject* gems = rubiesLayout.Get()) gems->SetActive(true);
  if (engine::GameObject* egg = eggLayout.Get()) egg->SetActive(false);
}

// ---- Collecting ----

void DailyGiftScreen::OnCollectClick() {
  DailyRewardsController* controller = Controller();
  // The collecting flag stays set until Closed, so a second click while the gift is flying or the
  // screen is closing does nothing.
  if (!open || collecting || !controller) return;  // one collection per opening
  collecting = true;
  PlaySound(AudioClipsKeys::ButtonClick);
  collectingDay = controller->GetCurrentRewardDay();
  // Days count from 1 and cards from 0, so day 3 uses the card at index 2.
  collectableDailyGiftEntryIndex = collectingDay - 1;
  DailyGiftEntry* entry = dailyGiftEntries[static_cast<std::size_t>(collectableDailyGiftEntryIndex)].Get();
  if (!entry) {
    engine::Log::Error("Daily gift: no card for day " + std::to_string(collectingDay));
    // Released again because no collection has begun.
    collecting = false;
    return;
  }
  // For this collection only.
  auto token = std::make_shared<engine::ListenerToken>();
  engine::Handle<DailyGiftScreen> self(this);
  engine::Handle<DailyGiftEntry> entryHandle(entry);
  *token = entry->onCollectAnimationFinalized.AddListener(
      [self, entryHandle, token] {
        // The listener removes itself, so a later opening does not get a second call. The token is
        // shared because AddListener returns it only after the listener, which needs it, has been
        // made.
        if (DailyGiftEntry* e = entryHandle.Get()) e->onCollectAnimationFinalized.RemoveListener(*token);
        if (DailyGiftScreen* screen = self.Get()) screen->EntryAnimationFinished();
      },
      this);

  // The listener is in place before the animation starts. For an egg the hooks below are still in
  // time, because the break begins only after the flight to the middle.
  entry->TriggerCollectAnimation();
  DailyGiftLastEntry* last = lastEntry.Get();
  if (last && entry == last && last->LastEntryStatus() == DailyGiftLastEntryStatus::Egg) {
    // No gems fly on the egg path, so this half of the closing condition is met at once and the
    // animation alone is awaited.
    gemsCollected = true;
    GameManager* manager = GameManager::Instance();
    // Decided at the click and kept until Closed, which does the dive; it applies only when the
    // gift is collected in the PreGame state.
    diveIntoWardrobeAfterClosing = manager && manager->CurrentGameState() == GameState::PreGame;
    // The accessory is chosen the moment the shell breaks: the day is marked with it pending,
    // then it is given, then the mark is settled, so a kill in between gives no second egg.
    if (DailyGiftEgg* egg = last->ActiveEgg()) {
      // Remembered so that Closed can take both hooks off this same egg.
      grantingEgg = egg;
      engine::Handle<DailyRewardsController> rewards(controller);
      egg->grantAccessoire = [rewards](int id) {
        // Should the controller be gone when the shell breaks, the accessory still goes into the
        // inventory.
        if (DailyRewardsController* c = rewards.Get())
          c->AccessoireGiftCollected(id);
        else if (PlayerStuff* player = PlayerStuff::Instance())
          player->AddNewAccessoire(id);
      };
      // Settles the gift as soon as the accessory is given, without waiting for the fade or the
      // closing animation.
      eggGrantedToken = egg->onAccessoireGranted.AddListener(
          [self](int) {
            if (DailyGiftScreen* screen = self.Get()) screen->CommitGift();
          },
          this);
    }
  } else {
    // The day is marked with its gems pending before the first flies, so a save of the wallet
    // while they fly (a pause) never stores gems of a day still to be collected.
    const int gems = controller->GetCurrentRewardRubiesCount();
    // A negative amount is recorded as 0; GemsAnimation likewise pays nothing for counts of 0 or
    // less.
    controller->GemsGiftStarted(std::max(gems, 0));
    GemsAnimation(gems);
  }
  HideCollectButton();
}

void DailyGiftScreen::HideCollectButton() {
  // Input is switched off before the check below, so the button stops responding even if its
  // rectangle is missing and no animation can play.
  if (engine::ui::CanvasGroup* group = collectButtonCanvasGroup.Get()) group->interactable = false;
  engine::ui::RectTransform* rect = collectButtonRectTransform.Get();
  engine::ui::CanvasGroup* group = collectButtonCanvasGroup.Get();
  if (!rect || !group) return;
  engine::TweenSequence()
      .Append(engine::TweenScale(rect->transform(), 0.9f, 0.15f))
      .Append(engine::ui::TweenFade(*group, 0.0f, 0.2f))
      .SetLink(*group);
}

void DailyGiftScreen::GemsAnimation(int count) {
  DailyGiftEntry* entry = dailyGiftEntries[static_cast<std::size_t>(collectableDailyGiftEntryIndex)].Get();
  TopPanelScreen* top = TopPanel();
  engine::ui::RectTransform* target = top ? top->gemsIcon.Get() : nullptr;
  // Runs to the end inside this call, so a missing panel, icon or gem prefab costs the player the
  // animation but not the gems.
  if (count <= 0 || !top || !target || !gemFly.build) {
    // Nothing to fly (or nowhere to fly it): pay at once.
    if (count > 0)
      if (PlayerStuff* player = PlayerStuff::Instance()) player->AddGems(count);
    GemsFinished();
    return;
  }
  // Gems start at the card's gem picture, or at the screen's own position if the card has none.
  const glm::vec3 from = entry && entry->gemsImage ? entry->gemsImage->transform().position() : transform().position();
  const glm::vec3 to = target->transform().position();
  engine::Handle<DailyGiftScreen> self(this);
  for (int i = 0; i < count; ++i) {
    // The gems hang under the top panel, beside their target, and not under this screen.
    engine::GameObject* gem = scene().Instantiate(gemFly, from, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), &top->transform());
    gem->transform().SetPosition(from);
    // All gems fly equally long and start one GEM_DELAY apart, so the one launched last also lands
    // last. With five gems it leaves after 4 * GEM_DELAY.
    const bool last = i == count - 1;
    const float delay = static_cast<float>(i) * GEM_DELAY;
    engine::TweenScale(gem->transform(), GEM_FLY_SCALE, GEM_FLY_DURATION).SetDelay(delay);
    // The tween dies with the gem, so the gem is there whenever this runs.
    engine::TweenMove(gem->transform(), to, GEM_FLY_DURATION).SetDelay(delay).OnComplete([self, gem, last] {
      engine::Destroy(gem);
      if (DailyGiftScreen* screen = self.Get()) screen->GemArrived(last);
    });
  }
}

void DailyGiftScreen::GemArrived(bool last) {
  // Each landing pays one gem, so the wallet has the full count when the last one arrives.
  if (PlayerStuff* player = PlayerStuff::Instance()) player->AddGems(1);
  PlaySound(AudioClipsKeys::Crystal);
  if (last) GemsFinished();
}

void DailyGiftScreen::GemsFinished() {
  // Set before the card is finished, because a card without a checkmark raises its event
  // immediately and TryToClose then needs this flag already true.
  gemsCollected = true;
  DailyGiftEntry* entry = dailyGiftEntries[static_cast<std::size_t>(collectableDailyGiftEntryIndex)].Get();
  if (entry)
    entry->FinishCollectAnimation(greenLabel);
  else
    EntryAnimationFinished();
}

void DailyGiftScreen::EntryAnimationFinished() {
  entryAnimationFinished = true;
  TryToClose();
}

void DailyGiftScreen::TryToClose() {
  // Called from the end of the card's animation. The closing flag keeps a repeated call from
  // announcing the reward twice.
  if (!entryAnimationFinished || !gemsCollected || closing) return;
  closing = true;
  // The gift is settled before listeners hear of it. On the egg path this was done when the shell
  // broke, and the call changes nothing.
  CommitGift();
  onRewardCollected.Invoke(collectingDay);
  CloseAnimation();
  if (CameraDivingTransitionController* diving = Diving()) diving->UnblockScreensScroll();
}

void DailyGiftScreen::CommitGift() {
  // Reached from the egg's grant, from TryToClose and from Closed; the first of them does the
  // work.
  if (committed) return;
  committed = true;
  // The day was marked with the prize pending when the collection began (gems) or the shell
  // broke (an egg): the wallet is saved and the pending prize cleared.
  if (DailyRewardsController* controller = Controller())
    controller->GiftPaid();
  else if (PlayerStuff* player = PlayerStuff::Instance())
    player->SavePlayerStuff();
}

// ---- Closing ----

void DailyGiftScreen::CloseAnimation() {
  engine::Handle<DailyGiftScreen> self(this);
  const int count = static_cast<int>(dailyGiftEntries.size());
  bool any = false;
  // The cards leave from the last day to the first, 0.1 s apart. With five cards day 5 starts at
  // once, and day 1 waits 0.4 s and is gone at 0.7 s.
  for (int k = 0; k < count; ++k) {
    DailyGiftEntry* entry = dailyGiftEntries[static_cast<std::size_t>(count - 1 - k)].Get();
    if (!entry) continue;
    any = true;
    engine::Transform& t = entry->transform();
    // A leftover tween on the card would pull against the shrinking.
    engine::KillTweens(&t);
    engine::Sequence shrink = engine::TweenSequence()
                                  .AppendInterval(static_cast<float>(k) * 0.1f)
                                  .Append(engine::TweenScale(t, 1.05f, 0.1f))
                                  .Append(engine::TweenScale(t, 0.0f, 0.2f))
                                  .SetLink(*entry);
    // The first day's card waits longest, so its end marks the end of the row and starts the fade
    // of the screen.
    if (k == count - 1)
      shrink.OnComplete([self] {
        DailyGiftScreen* screen = self.Get();
        if (!screen) return;
        engine::ui::CanvasGroup* group = screen->screenCanvasGroup.Get();
        // Nothing can be faded without a group, so the screen closes straight away.
        if (!group) {
          screen->Closed();
          return;
        }
        engine::ui::TweenFade(*group, 0.0f, 0.2f).OnComplete([self] {
          if (DailyGiftScreen* s = self.Get()) s->Closed();
        });
      });
  }
  // With no cards there is no animation to wait for.
  if (!any) Closed();
}

void DailyGiftScreen::Closed() {
  open = false;
  collecting = false;
  // The hooks belong to one collection. Left in place, they would act again when the same egg is
  // broken after a later opening.
  if (DailyGiftEgg* egg = grantingEgg.Get()) {
    egg->onAccessoireGranted.RemoveListener(eggGrantedToken);
    egg->grantAccessoire = {};
  }
  grantingEgg.Reset();
  // Hidden before the dive starts, so the screen is out of the way when the camera moves to the
  // wardrobe.
  gameObject().SetActive(false);
  if (diveIntoWardrobeAfterClosing) {
    diveIntoWardrobeAfterClosing = false;
    if (CameraDivingTransitionController* diving = Diving()) diving->DiveIntoWardrobe(true);
  }
  // The controller has been told as soon as the gift was paid (CommitGift).
  CommitGift();
}

}  // namespace quimbly
