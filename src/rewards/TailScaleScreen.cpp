/*
 * Lays the tail shed at a level's end on a scale, settles the points it reaches, then offers a
 * video or the way onward. The worm's two shed-tail events start a round: Init resets the level's
 * counters and asks for the state change, while SpawnTailRawImage stores the tail and spawns it
 * once the screen is active. HandleScaleProgressChanges is the hub, entered again after a growth
 * or the last gem, and lastGemCollected, addIdealLevel and adsWasShown decide which branch it
 * takes. A scale must be replaced before a carried strip is created, because strips are parented
 * to the current scale.
 */
#include "rewards/TailScaleScreen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "audio/AudioClipsKeys.h"
#include "game_flow/GameManager.h"
#include "layout/Timer.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "rewards/BonusChestScreen.h"
#include "rewards/RewardsPlay.h"
#include "rewards/WormRawImageTail.h"
#include "rewards/WormScaleController.h"
#include "services/AdsController.h"
#include "worm/WormController.h"

namespace quimbly {

namespace {
// Rounds the lengthened tail up, so a fraction still earns a point: 7 bones at 1.5 give ceil(10.5)
// = 11, hence 4 extra.
int ExtraPoints(float coefficient, int bones) {
  return static_cast<int>(std::ceil(coefficient * static_cast<float>(bones))) - bones;
}
}  // namespace

std::string TailScaleScreen::IncreaseText(float coefficient) {
  char buffer[32];
  // %g drops trailing zeros, so 1.5 prints as 1.5 and 2.0 as 2.
  std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(coefficient));
  return std::string("Tail x") + buffer + " <sprite=0>";
}

void TailScaleScreen::InitScreen() {
  // A second call would build another scale and register the listeners twice.
  if (initialized) return;
  initialized = true;
  GenerateNewWormScale();
  if (GameManager* manager = GameManager::Instance()) {
    manager->GameRestartedAddListener(this, &TailScaleScreen::OnGameRestarted);
    manager->NewWormSpawnedAddListener(this, &TailScaleScreen::FollowNewWorm);
  }
  FollowNewWorm();  // the first worm was spawned before the screens were set up
}

void TailScaleScreen::OnGameRestarted() {
  // GenerateNewWormScale adds one before it picks a configuration, so -1 leads to index 0.
  nextScaleIndex = -1;
  ReplaceScale();
}

void TailScaleScreen::FollowNewWorm() {
  GameManager* manager = GameManager::Instance();
  WormController* worm = manager ? WormOf(*manager) : nullptr;
  // InitScreen and the spawn event both come here, so the same worm can turn up twice; subscribing
  // again would lay two strips for one shed tail.
  if (!worm || followedWorm == worm) return;
  followedWorm = worm;
  worm->ShedTailCreatedAddListener(this, &TailScaleScreen::Init);
  worm->ShedTailCreatedEventAddListener(this, &TailScaleScreen::SpawnTailRawImage);
}

void TailScaleScreen::Init() {
  PlayRewardSound(AudioClipsKeys::Win);
  previousScaleProgress = 0;
  scalesChanged = 0;
  if (tailCoefficientSource) SetTailIncreasingCoefficient(tailCoefficientSource());
  GameManager* manager = GameManager::Instance();
  // An egg or super-ruby screen running now moves on to the scale itself when it is done.
  if (manager && manager->CurrentGameState() != GameState::PostLevelReward) manager->SetGameState(GameState::TailScale);
}

void TailScaleScreen::SpawnTailRawImage(int bonesCount, std::shared_ptr<engine::Texture> baseTexture,
                                        std::shared_ptr<engine::Texture> skinTexture, bool eyesActive,
                                        glm::vec4 eyesColor) {
  // Kept in fields because the same look is needed again when a strip is rebuilt on a later scale.
  shedTailBonesCount = bonesCount;
  baseWormTexture = std::move(baseTexture);
  skinWormTexture = std::move(skinTexture);
  lastTailEyesActive = eyesActive;
  lastTailEyesColor = eyesColor;
  if (!gameObject().activeInHierarchy()) {
    delayedTailSpawn = true;  // spawned when the screen shows
    return;
  }
  SpawnStoredTail();
}

void TailScaleScreen::SpawnStoredTail() {
  // Cleared first so that Update tries once; if no strip can be created, the stored tail is not
  // tried again.
  delayedTailSpawn = false;
  WormRawImageTail* tail = CreateTail(shedTailBonesCount);
  if (!tail) return;
  lastSpawnedTail = tail;
  tail->MoveIntoScale();
}

// Needs a current scale: the strip goes under its mask, where GenerateTail finds the
// WormScaleController among its parents. Returns null without a scale, mask, template or strip
// component. The strip does not move yet, so the caller can still override its points before
// MoveIntoScale.
WormRawImageTail* TailScaleScreen::CreateTail(int bonesCount) {
  WormScaleController* current = scale.Get();
  engine::ui::RectTransform* mask = current ? current->scaleMask.Get() : nullptr;
  if (!mask || !tailTemplate.build) return nullptr;
  engine::GameObject* object = scene().Instantiate(tailTemplate, mask->transform().position(),
                                                   glm::quat(1.0f, 0.0f, 0.0f, 0.0f), &mask->transform());
  auto* tail = object->GetComponent<WormRawImageTail>();
  if (tail) tail->GenerateTail(bonesCount, baseWormTexture, skinWormTexture, lastTailEyesActive, lastTailEyesColor);
  return tail;
}

void TailScaleScreen::OnEnable() {
  ShowObject(continueButton, false);
  ShowObject(increaseWormAdsButton, false);
  ShowObject(idealLevel, false);
  ShowObject(growEvenMore, false);
  adsWasShown = false;
  increasing = false;
  waitingForLastGem = false;
  GameManager* manager = GameManager::Instance();
  if (manager && manager->IdealLevel()) addIdealLevel = true;
  // A tail that arrived while the screen was hidden comes in at the first frame it shows (its
  // strip can move only once the whole screen is up).
}

void TailScaleScreen::Update() {
  if (delayedTailSpawn) SpawnStoredTail();
}

void TailScaleScreen::ShowObject(const engine::Handle<engine::GameObject>& object, bool visible) {
  if (engine::GameObject* o = object.Get()) o->SetActive(visible);
}

engine::Routine TailScaleScreen::WaitForLastGem() {
  // Keeps further progress changes from starting a second wait, which would handle the same full
  // scale twice.
  waitingForLastGem = true;
  auto collected = [this] { return lastGemCollected; };
  co_await engine::Until(collected);
  waitingForLastGem = false;
  HandleScaleProgressChanges();
}

// The order of the cases matters. Overflow comes first and returns with addIdealLevel still set,
// so the bonus point lands on the new scale's strip. The bonus comes next, since it may itself
// fill or overflow the scale. Then an exactly full scale is replaced, and the way onward is
// offered last.
void TailScaleScreen::HandleScaleProgressChanges() {
  WormScaleController* current = scale.Get();
  if (!current) return;
  const int progress = current->Progress();
  const int size = current->ScaleSize();
  if (progress > size) {
    // Overflow: the final chest lands first, then the rest goes on a new scale.
    if (!lastGemCollected) {
      if (!waitingForLastGem) StartCoroutine(WaitForLastGem());
      return;
    }
    previousScaleProgress = progress + size * (scalesChanged - 1);
    // What lies beyond this scale's end goes on: measured on the scale that overflowed, so a
    // second overflow in one level carries the right amount even when the scales differ in size.
    const int carried = progress - size;
    // Stores the old strip's length in lastDestroyedTailBonesCount, which the next line reads.
    // With progress 23 on a scale of 20 and a strip of 8 bones, carried is 3: the new strip has
    // all 8 bones, 5 of them left of the start.
    ReplaceScale();
    WormRawImageTail* tail = CreateTail(lastDestroyedTailBonesCount);
    if (!tail) return;
    // The whole tail, shifted left so that only the carried points lie on the new scale.
    tail->OverridePointsHolding(carried);
    lastSpawnedTail = tail;
    tail->MoveIntoScale();
    return;
  }
  if (addIdealLevel) {
    // Cleared before growing, because the growth leads back into this method and would add the
    // point again.
    addIdealLevel = false;
    WormRawImageTail* tail = lastSpawnedTail.Get();
    if (tail) {
      ShowObject(idealLevel, true);
      tail->IncreaseTail(ADDITIONAL_POINTS_FOR_IDEAL_LEVEL);  // comes back here when grown
      return;
    }
  }
  if (progress == size && size > 0) {
    if (!lastGemCollected) {
      if (!waitingForLastGem) StartCoroutine(WaitForLastGem());
      return;
    }
    ReplaceScale();  // exactly full: the new scale starts empty
  }
  // The points added by a video bring control here again; this time there is no second offer, only
  // the continue button.
  if (adsWasShown) {
    GetReadyToContinue();
    return;
  }
  AdsController* ads = AdsController::Instance();
  if (ads && ads->IsRewardedVideoAvaliable()) ActivateAdsButtonWithTimer();
  else ActivateNoAdsButtonWithTimer();
}

// ---- The video offer ----

void TailScaleScreen::StartOfferTimer(float seconds, bool showTime) {
  if (engine::ui::TextLabel* label = increaseWormAdsText.Get()) label->SetText(IncreaseText(tailIncreasingCoefficient));
  ShowObject(increaseWormAdsButton, true);
  ShowObject(adsTimerBadge, showTime);
  // The offer ends when the timer does; without a timer the continue button comes at once.
  if (Timer* timer = adsTimer.Get()) timer->SetUpTimer(seconds, [this] { GetReadyToContinue(); }, showTime);
  else GetReadyToContinue();
}

void TailScaleScreen::ActivateAdsButtonWithTimer() { StartOfferTimer(SECONDS_ADS_TIMER, true); }

// The same button shows here, but for one second and without the countdown.
void TailScaleScreen::ActivateNoAdsButtonWithTimer() { StartOfferTimer(SECONDS_NO_ADS_TIMER, false); }

void TailScaleScreen::DisableAdsButtonTimer() {
  if (Timer* timer = adsTimer.Get()) timer->StopTimer();
}

void TailScaleScreen::GetReadyToContinue() {
  // While the growth after a video is pending, neither the timer nor a failed video may bring up
  // the continue button, or the player could leave before the extra points are added.
  if (increasing) return;
  DisableAdsButtonTimer();
  ShowObject(increaseWormAdsButton, false);
  ShowObject(continueButton, true);
}

// False while the screen is hidden, even if the button itself is switched on; Reset switches it on
// after Close has hidden the screen.
bool TailScaleScreen::ContinueOffered() const {
  engine::GameObject* button = continueButton.Get();
  return button && button->activeInHierarchy();
}

bool TailScaleScreen::VideoOffered() const {
  engine::GameObject* button = increaseWormAdsButton.Get();
  return button && button->activeInHierarchy();
}

void TailScaleScreen::OnClickIncreaseWormAds() {
  if (!VideoOffered() || increasing) return;
  PlayRewardSound(AudioClipsKeys::ButtonClick);
  // Otherwise the countdown could run out during the video and replace the offer with the continue
  // button.
  DisableAdsButtonTimer();
  auto onSuccess = [this] { IncreaseWormForAdsWithDelay(); };
  auto onFail = [this] { GetReadyToContinue(); };
  if (AdsController* ads = AdsController::Instance())
    ads->ShowRewardedVideo(TAIL_INCREASE_PLACEMENT, onSuccess, onFail, this);
  else
    onFail();
}

void TailScaleScreen::IncreaseWormForAdsWithDelay() {
  increasing = true;
  adsWasShown = true;
  ShowObject(increaseWormAdsButton, false);
  ShowObject(continueButton, false);
  Invoke("IncreaseWormForAds", INCREASE_DELAY, [this] { IncreaseWormForAds(); });
}

void TailScaleScreen::IncreaseWormForAds() {
  const float c = tailIncreasingCoefficient;
  if (WormRawImageTail* tail = lastSpawnedTail.Get()) {
    // Counts the whole tail, not just the points it holds: a strip of 8 bones carrying 3 points
    // still grows by 4 at 1.5.
    tail->IncreaseTail(ExtraPoints(c, tail->BonesCount()));
  } else if (WormRawImageTail* fresh = CreateTail(lastDestroyedTailBonesCount)) {
    // The scale was replaced after filling exactly: a new strip holds only the extra points.
    fresh->OverridePointsHolding(ExtraPoints(c, lastDestroyedTailBonesCount));
    lastSpawnedTail = fresh;
    fresh->MoveIntoScale();
  }
  if (growEvenMoreSkillActive) ShowObject(growEvenMore, true);
  // Must be lowered before the growth ends, or GetReadyToContinue would return early and the
  // continue button would stay hidden.
  increasing = false;
  if (GameManager* manager = GameManager::Instance()) manager->TailIncreased();
}

void TailScaleScreen::SetTailIncreasingCoefficient(float newCoefficient) {
  if (newCoefficient > tailIncreasingCoefficient) growEvenMoreSkillActive = true;
  tailIncreasingCoefficient = newCoefficient;
}

// ---- Leaving ----

void TailScaleScreen::Close() {
  if (!ContinueOffered()) return;
  PlayRewardSound(AudioClipsKeys::ButtonClick);
  previousScaleProgress = 0;
  scalesChanged = 0;
  gameObject().SetActive(false);
  Reset();
  WormController* worm = RewardedWorm();
  BonusChestScreen* chests = bonusChestScreen.Get();
  // Chests come first: on that path neither the game state nor the HUD callback is touched here.
  if (worm && !worm->Chests().empty() && chests) {
    chests->OpenScreen();
    return;
  }
  if (GameManager* manager = GameManager::Instance()) manager->SetGameState(GameState::Game);
  if (unhideGameElements) unhideGameElements();
}

void TailScaleScreen::Reset() { ShowObject(continueButton, true); }

// ---- Scales ----

void TailScaleScreen::GenerateNewWormScale() {
  // Each scale has its own final chest, so the wait for the last gem starts anew.
  lastGemCollected = false;
  nextScaleIndex += 1;
  scalesChanged += 1;
  if (!scaleTemplate.build || !wormScaleConfigsCollection) return;
  const glm::vec3 at = scalePositionHelper ? scalePositionHelper->transform().position() : transform().position();
  engine::Transform* parent = scaleParent ? &scaleParent->transform() : &transform();
  engine::GameObject* object = scene().Instantiate(scaleTemplate, at, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), parent);
  auto* controller = object->GetComponent<WormScaleController>();
  if (!controller) return;
  // The index keeps rising over a run; the collection clamps it to the last configuration.
  const WormScaleConfig& config = wormScaleConfigsCollection->GetWormScaleConfig(nextScaleIndex);
  controller->wormScaleConfig = config;
  const auto rarity = static_cast<std::size_t>(config.finalChestRarity);
  if (rarity < chestTemplates.size()) controller->finalRewardChest = chestTemplates[rarity];
  controller->partitionTemplate = partitionTemplate;
  controller->tailScaleScreen = this;
  // Comes after the configuration, chest and templates are set, and before FitToScreen, which
  // measures the scale's width.
  controller->GenerateScale();
  FitToScreen(*object);
  object->transform().SetAsFirstSibling();  // behind everything else in its layer
  scale = controller;
}

// Short scales are drawn larger and long ones smaller, so every scale spans the board, centred on
// the helper.
void TailScaleScreen::FitToScreen(engine::GameObject& object) {
  auto* rect = engine::ui::RectTransform::Of(object);
  if (!rect) return;
  const float width = rect->sizeDelta().x;
  // A width of 1000 gives 0.86 and an x of -430; a width of 400 would give 2.15, is capped at 1.6
  // and gets an x of -320. A width of zero keeps the scale at 1 and avoids the division.
  const float fit = width > 0.0f ? std::min(MAX_SCALE_ZOOM, MAX_SCALE_WIDTH / width) : 1.0f;
  object.transform().SetLocalScale(glm::vec3(fit, fit, 1.0f));
  const float y = scalePositionHelper ? scalePositionHelper->anchoredPosition().y : 0.0f;
  rect->SetAnchoredPosition({-width * fit * 0.5f, y});
}

void TailScaleScreen::ReplaceScale() {
  // Noted before the handle is dropped, for a strip rebuilt on the next scale. Without a current
  // strip the earlier count stays.
  if (WormRawImageTail* tail = lastSpawnedTail.Get()) lastDestroyedTailBonesCount = tail->BonesCount();
  lastSpawnedTail.Reset();
  if (WormScaleController* old = scale.Get()) {
    old->gameObject().SetActive(false);  // gone from view and from the marks' checks at once
    scene().Destroy(&old->gameObject());
  }
  scale.Reset();
  GenerateNewWormScale();
}

}  // namespace quimbly
