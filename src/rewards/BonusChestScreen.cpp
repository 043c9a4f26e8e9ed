/*
 * Shows the chests the worm has won, lets the player open them or double them first, and hands the
 * game back once they have paid out. Opening the screen resets its state and spawns the chests;
 * either button blocks both and leads to the chests being opened. Each chest reports back through
 * a callback, and when the reports equal the number of chests shown, a delayed close clears the
 * worm's chests and returns the state to Game. The list of chests and the list of their rarities
 * grow together and must stay in step.
 */
#include "rewards/BonusChestScreen.h"

#include "audio/AudioClipsKeys.h"
#include "game_flow/GameManager.h"
#include "level/LevelChest.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiTweens.h"
#include "rewards/RewardsPlay.h"
#include "rewards/WormScaleConfigsCollection.h"
#include "services/AdsController.h"
#include "worm/WormController.h"

namespace quimbly {

namespace {
void PlayClick() { PlayRewardSound(AudioClipsKeys::ButtonClick); }

// Undoes what HideButtons did: the fade left the alpha at 0 and the object inactive. A fade still
// running is killed first, or its end would switch the group off again.
void ShowGroup(engine::ui::CanvasGroup* group) {
  if (!group) return;
  engine::KillTweens(group);
  group->alpha = 1.0f;
  group->gameObject().SetActive(true);
}
}  // namespace

// One event shared by all instances and created on first use, so listeners can subscribe without
// holding a screen.
engine::Event<>& BonusChestScreen::onBonusChestDoubled() {
  static engine::Event<> event;
  return event;
}

const char* BonusChestScreen::YouGotText(int chests) { return chests == 1 ? "YOU GOT 1 CHEST!" : "YOU GOT 2 CHESTS!"; }

bool BonusChestScreen::ButtonsShown() const {
  engine::ui::CanvasGroup* group = collectButtonCanvasGroup.Get();
  return group && group->gameObject().activeInHierarchy() && !buttonsBlocked;
}

// Handles skip chests that are already gone. Clearing the list matters as much as destroying,
// since its size is the number of completions the screen waits for.
void BonusChestScreen::DestroyChests() {
  for (const engine::Handle<LevelChest>& chest : instantiatedChests)
    if (LevelChest* c = chest.Get()) scene().Destroy(&c->gameObject());
  instantiatedChests.clear();
}

// Old chests and counters go first, so a second opening can't count the previous chests.
void BonusChestScreen::OpenScreen() {
  DestroyChests();
  shownRarities.clear();
  chestsCompleted = 0;
  buttonsBlocked = false;
  doubled = false;
  ShowGroup(doubleButtonCanvasGroup.Get());
  ShowGroup(collectButtonCanvasGroup.Get());
  gameObject().SetActive(true);  // before the chests: they are built active under it
  WormController* worm = RewardedWorm();
  const std::vector<ScaleChestRarity> chests = worm ? worm->Chests() : std::vector<ScaleChestRarity>{};
  if (chests.size() == 1) {
    SpawnChest(chests[0], {0.0f, 0.0f});
  } else if (chests.size() >= 2) {
    // Only two fit; closing empties the whole list all the same.
    SpawnChest(chests[0], {-CHEST_X, 0.0f});
    SpawnChest(chests[1], {CHEST_X, 0.0f});
  }
  // Every count but 1 gives the text for two, which also suits three or more won, as just two are
  // spawned.
  if (engine::ui::TextLabel* label = youGotMessage.Get()) label->SetText(YouGotText(static_cast<int>(chests.size())));
  if (chests.empty()) CloseScreen();  // nothing to show: the run goes on
}

// Returns null and leaves both lists untouched when the rarity has no usable template or the
// parent is missing, so callers must check the result.
LevelChest* BonusChestScreen::SpawnChest(ScaleChestRarity rarity, glm::vec2 position) {
  const auto index = static_cast<std::size_t>(rarity);
  engine::ui::RectTransform* parent = chestsParent.Get();
  if (index >= chestTemplates.size() || !chestTemplates[index].build || !parent) return nullptr;
  engine::GameObject* object = scene().Instantiate(chestTemplates[index], parent->transform().position(),
                                                   glm::quat(1.0f, 0.0f, 0.0f, 0.0f), &parent->transform());
  if (auto* rect = engine::ui::RectTransform::Of(*object)) rect->SetAnchoredPosition(position);
  auto* chest = object->GetComponent<LevelChest>();
  if (!chest) return nullptr;
  chest->onLastGemCollected = [this] { AddCompletedChest(); };
  // Without the config collection the chest is set up with 0 gems.
  const int gems = wormScaleConfigsCollection ? wormScaleConfigsCollection->GetWormScaleChestRubiesCount(rarity) : 0;
  chest->InitChest(gems, gemsTarget.Get());
  instantiatedChests.emplace_back(chest);
  shownRarities.push_back(rarity);
  return chest;
}

void BonusChestScreen::OpenChest(LevelChest* chest) {
  if (!chest) return;
  chestOpened.Invoke();
  chest->OpenAnimation();
}

void BonusChestScreen::OnClickCollect() {
  if (buttonsBlocked) return;
  // Blocked before anything else happens, so a second tap, or the other button, can't open the
  // chests twice.
  buttonsBlocked = true;
  PlayClick();
  for (const engine::Handle<LevelChest>& chest : instantiatedChests) OpenChest(chest.Get());
  HideButtons();
}

void BonusChestScreen::OnClickAds() {
  if (buttonsBlocked) return;
  buttonsBlocked = true;
  PlayClick();
  auto onSuccess = [this] { DoubleChests(); };
  // The video's close comes after its reward too: only a video that paid nothing frees the buttons.
  auto onFail = [this] {
    if (!doubled) buttonsBlocked = false;
  };
  // Without an ads controller the failure path runs at once and the buttons work again.
  AdsController* ads = AdsController::Instance();
  if (ads) ads->ShowRewardedVideo(DOUBLE_PLACEMENT, onSuccess, onFail, this);
  else onFail();
}

void BonusChestScreen::DoubleChests() {
  doubled = true;
  // Both lists are copied because SpawnChest appends to the members: after one copy of a single
  // chest they hold two entries, while these still describe the chests that were there before.
  const std::vector<engine::Handle<LevelChest>> first = instantiatedChests;
  const std::vector<ScaleChestRarity> rarities = shownRarities;
  if (first.size() == 1) {
    LevelChest* copy = SpawnChest(rarities[0], {0.0f, 0.0f});
    // The lone chest sits at 0, and so does its copy; they part to -200 and 200, and each opens
    // when its own slide ends.
    const std::pair<LevelChest*, float> slides[] = {{first[0].Get(), -CHEST_X}, {copy, CHEST_X}};
    for (auto [chest, x] : slides) {
      engine::ui::RectTransform* rect = chest ? engine::ui::RectTransform::Of(chest->gameObject()) : nullptr;
      if (!rect) continue;
      // Dies with the chest it moves.
      engine::ui::TweenAnchorPosX(*rect, x, DOUBLE_SLIDE_TIME).OnComplete([this, chest] { OpenChest(chest); });
    }
  } else if (first.size() >= 2) {
    for (std::size_t i = 0; i < 2; ++i) {
      const float x = i == 0 ? -CHEST_X : CHEST_X;
      // The copy starts at the same x as its original, -200 or 200, and slides only vertically, to
      // -90.
      LevelChest* copy = SpawnChest(rarities[i], {x, 0.0f});
      engine::ui::RectTransform* rect = copy ? engine::ui::RectTransform::Of(copy->gameObject()) : nullptr;
      if (!rect) continue;
      LevelChest* above = first[i].Get();
      // The copy slides down from behind its chest; both open when it is in place. The tween dies
      // with either chest.
      engine::Tween slide = engine::ui::TweenAnchorPosY(*rect, COPY_Y, DOUBLE_SLIDE_TIME);
      if (above) slide.SetLink(above->gameObject());
      slide.OnComplete([this, copy, above] {
        OpenChest(copy);
        OpenChest(above);
      });
    }
  }
  onBonusChestDoubled().Invoke();
  HideButtons();
}

void BonusChestScreen::HideButtons() {
  for (engine::ui::CanvasGroup* group : {doubleButtonCanvasGroup.Get(), collectButtonCanvasGroup.Get()}) {
    if (!group) continue;
    // The object is held by handle because the fade ends later, when the group may already be
    // destroyed.
    engine::Handle<engine::GameObject> object = &group->gameObject();
    engine::ui::TweenFade(*group, 0.0f, BUTTONS_FADE_TIME).OnComplete([object] {
      if (engine::GameObject* o = object.Get()) o->SetActive(false);
    });
  }
}

// The comparison is with the current list, copies included: one chest doubled makes two, so the
// first report does nothing and the second schedules the close, 1 second later.
void BonusChestScreen::AddCompletedChest() {
  chestsCompleted += 1;
  if (chestsCompleted == ChestsShown()) Invoke("CloseScreen", CLOSE_DELAY, [this] { CloseScreen(); });
}

// Clearing the worm's chests keeps the next opening from showing them again. OpenScreen also comes
// here directly when there are none, so this must work with no chest spawned.
void BonusChestScreen::CloseScreen() {
  gameObject().SetActive(false);
  if (WormController* worm = RewardedWorm()) worm->ClearChests();
  if (GameManager* manager = GameManager::Instance()) manager->SetGameState(GameState::Game);
  if (unhideGameElements) unhideGameElements();
}

}  // namespace quimbly
