/*
 * Turns what happens to the worm into counters, flags, sounds and events, and passes the bodily
 * part on to the mesh generator and the movement. Eating raises the counters, and GrowthCheck
 * turns them into waiting segments that Grow spends one at a time, resumed by the generator's
 * growing-complete event. Cut and Die both give way to the immortality timer, which Update runs
 * down. Game state changes decide whether the movement is enabled, and level completion ends slime
 * and boosts.
 */
#include "worm/WormController.h"

#include <algorithm>
#include <cmath>

#include "audio/AudioClipsKeys.h"
#include "audio/AudioManager.h"
#include "audio/Vibration.h"
#include "game_flow/GameManager.h"
#include "game_flow/WormSkeletonMemorials.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/tween/Tweens.h"
#include "progress/PlayerStuff.h"
#include "worm/HeadAnimatorTrigger.h"
#include "worm/SpringBone.h"
#include "worm/WormMeshGenerator.h"
#include "worm/WormMovement.h"

namespace quimbly {

namespace {
constexpr float REVIVE_IMMORTALITY = 3.0f;
constexpr float GROW_GRACE = 0.05f;
constexpr float OVERLAY_FADE = 0.3f;
constexpr float PUSH_SMOOTH_TIME = 10.0f;

// One step of critically damped smoothing from `current` toward `target`, starting at rest.
glm::vec3 SmoothDampStep(glm::vec3 current, glm::vec3 target, float smoothTime, float deltaTime) {
  // A smoothTime of 10 gives omega 0.2, and a deltaTime of 0.02 then gives x 0.004. With a
  // deltaTime of 0, x is 0 and decay 1, so the function returns `current` unchanged.
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const glm::vec3 change = current - target;
  const glm::vec3 temp = omega * change * deltaTime;  // start velocity is zero
  return target + (change + temp) * decay;
}

// Gives nullptr when the overlay or its renderer is missing. The pointer is borrowed from the
// renderer and must not outlive it.
engine::Material* OverlayMaterial(engine::GameObject* overlay) {
  if (!overlay) return nullptr;
  auto* renderer = overlay->GetComponentInChildren<engine::Renderer>(true);
  return renderer ? renderer->material().get() : nullptr;
}
}  // namespace

void WormController::Awake() {
  wormMeshGenerator = gameObject().GetComponent<WormMeshGenerator>();
  wormMovement = gameObject().GetComponent<WormMovement>();
  soundSource = gameObject().GetComponent<engine::AudioSource>();
  chests.reserve(2);
  immortalityDelay = 0.0f;
  nextGrowFoodAmount = GROW_TRESHOLD;

  gameManager = GameManager::Instance();
  if (GameManager* manager = gameManager.Get()) {
    manager->GameStateChangedAddListener(this, &WormController::HandleMovementAccordingToGameState, true);
    manager->GameRestartedAddListener(this, &WormController::ClearCurrentLevelStats);
    manager->LevelCompleteAddListener(this, &WormController::DiscardSlow);
  } else {
    // Without a manager the state counts as None, so this switches the movement off.
    HandleMovementAccordingToGameState();
  }
  // Closes the growth loop: each finished segment lets the next waiting one start.
  if (wormMeshGenerator) wormMeshGenerator->BoneGrowingCompleteAddListener(this, &WormController::ContinueGrowing);
  if (WormSkeletonMemorials* memorials = WormSkeletonMemorials::Instance())
    wormRevived.AddListener(memorials, &WormSkeletonMemorials::RewindWormSkeletonPreparations);
}

void WormController::OnDestroy() {
  if (GameManager* manager = gameManager.Get())
    manager->GameStateChangedRemoveListener(this, &WormController::HandleMovementAccordingToGameState);
}

void WormController::Update() {
  // The last step may take the delay slightly below zero; after that the timer rests, and
  // IsImmortal is false for zero and below.
  if (immortalityDelay > 0.0f) ChangeImmortalityDelay(-engine::Time::deltaTime());
}

// ---- Collecting ----

void WormController::Eat(engine::GameObject* foodObject, int pointsWeight) {
  if (foodObject) scene().Destroy(foodObject);
  PlayClip(AudioClipsKeys::EatLeaf);
  food += pointsWeight;
  // Counts items, while `food` counts points: a leaf of weight 2 adds 1 here and 2 there.
  ++foodEatenThisLevel;
  Vibration::Vibrate(Vibration::Type::Eat);
  GrowthCheck();
  foodEaten.Invoke();
}

void WormController::EatGem(engine::GameObject* gem, int pointsWeight) {
  if (gem) scene().Destroy(gem);
  PlayClip(AudioClipsKeys::Crystal);
  gems += pointsWeight;
  // Growth looks at eatenGems and not at gems, so gems given by AddGems do not lengthen the worm.
  eatenGems += pointsWeight;
  ++foodEatenThisLevel;
  Vibration::Vibrate(Vibration::Type::Eat);
  GrowthCheck();
  gemsReached.Invoke();
}

void WormController::AddGems(int amount) {
  gems += amount;
  gemsReached.Invoke();
}

void WormController::AddChest(ScaleChestRarity rarity) {
  chests.push_back(rarity);
  changedChests.Invoke();
}

void WormController::ClearChests() {
  chests.clear();
  changedChests.Invoke();
}

void WormController::EggPickedUp() {
  pickedUpObject = true;
  // ResetEggPickedUp takes itself off this event again, so each pick-up lasts until the next
  // completed level.
  if (GameManager* manager = gameManager.Get()) manager->LevelCompleteAddListener(this, &WormController::ResetEggPickedUp);
}

void WormController::ResetEggPickedUp() {
  pickedUpObject = false;
  if (GameManager* manager = gameManager.Get())
    manager->LevelCompleteRemoveListener(this, &WormController::ResetEggPickedUp);
}

void WormController::ClearCurrentLevelStats() {
  // Only the figures of the level are cleared; food, gems and the growth target run on.
  foodEatenThisLevel = 0;
  tailCutsThisLevel = 0;
}

// ---- Damage and death ----

bool WormController::Cut(SpringBone* boneToCut, glm::vec3 cutPosition) {
  if (isDead || IsImmortal()) return false;
  // The position is read before the cut, which may destroy the bone. A null bone drops no blood
  // but is still passed on and counted.
  if (boneToCut) DropBlood(boneToCut->transform().position());
  PlayClip(AudioClipsKeys::TailCropped);
  if (wormMeshGenerator) wormMeshGenerator->CutOnCertainBone(boneToCut, cutPosition, false);
  ++tailCutsThisLevel;
  Vibration::Vibrate(Vibration::Type::TailCut);
  return true;
}

void WormController::Die(bool drown, const engine::Component* cause) {
  if (isDead || IsImmortal()) return;
  // Set only after the check above, so a refused death keeps the earlier cause. A death without a
  // cause clears it.
  causeOfDeath = cause ? &cause->gameObject() : nullptr;
  const glm::vec3 rootPosition = transform().position();
  if (drown) {
    CreateBubbles(rootPosition);
    FireHeadTrigger(DROWN_TRIGGER);
    wormDrown.Invoke();
  } else {
    PlayClip(AudioClipsKeys::WormDeadObstacle);
    DropBlood(rootPosition);
    FireHeadTrigger(DEATH_TRIGGER);
    Vibration::Vibrate(Vibration::Type::Death);
  }
  // Set before GameOver and wormDied run, so a listener that calls Die or Cut again is turned
  // away.
  isDead = true;
  PlayClip(AudioClipsKeys::GameOver);
  if (wormMeshGenerator) wormMeshGenerator->DeathAnimation(wormMeshGenerator->GetSkinnedMeshRenderer(), true);
  if (GameManager* manager = gameManager.Get()) manager->GameOver();
  HandOverSkeleton();
  wormDied.Invoke();
}

// Takes the same steps as a death on an obstacle, but reports TutorialGameOver, leaves
// causeOfDeath as it was and does not raise wormDied.
void WormController::TutorialDeath() {
  if (isDead) return;  // immortality does not protect here
  PlayClip(AudioClipsKeys::WormDeadObstacle);
  DropBlood(transform().position());
  FireHeadTrigger(DEATH_TRIGGER);
  isDead = true;
  PlayClip(AudioClipsKeys::GameOver);
  if (wormMeshGenerator) wormMeshGenerator->DeathAnimation(wormMeshGenerator->GetSkinnedMeshRenderer(), true);
  if (GameManager* manager = gameManager.Get()) manager->TutorialGameOver();
  HandOverSkeleton();
  Vibration::Vibrate(Vibration::Type::Death);
}

// Runs after the death animation has been started, and needs the body's bones to be still there.
// The position is passed without its z.
void WormController::HandOverSkeleton() {
  WormSkeletonMemorials* memorials = WormSkeletonMemorials::Instance();
  if (!memorials || !wormMeshGenerator) return;
  const glm::vec3 p = transform().position();
  memorials->PrepairWormSkeleton(wormMeshGenerator->GetArrayOfBonesTransformsFromMainMesh(), {p.x, p.y}, false);
}

// The cast is unchecked: it relies on the manager's worm being a WormController. A null worm stays
// null.
WormController* WormOf(const GameManager& manager) { return static_cast<WormController*>(manager.Worm()); }

void WormController::StartEntryMovement(bool skipLevels) {
  if (!wormMovement) return;
  if (skipLevels) wormMovement->InitialMovementWithSkip();
  else wormMovement->InitialMovement();
}

void WormController::Revive() {
  if (!isDead) return;
  // Immortality starts before isDead is cleared, so there is no moment in which the worm is alive
  // and can be killed.
  MakeWormImmortal(REVIVE_IMMORTALITY);
  if (GameManager* manager = gameManager.Get()) {
    // If the manager reports this change, HandleMovementAccordingToGameState sees the state Game
    // and enables the movement again.
    manager->SetGameState(GameState::Game);
    manager->DisableRunSound();
  }
  PlayClip(AudioClipsKeys::Revive);
  isDead = false;
  FireHeadTrigger(REVIVE_TRIGGER);
  wormRevived.Invoke();
}

void WormController::DropBlood(glm::vec3 position) {
  // A template with no build function creates nothing.
  if (!bloodTemplate.build) return;
  engine::GameObject* blood = scene().Instantiate(bloodTemplate, position);
  auto* sprite = blood->GetComponentInChildren<engine::SpriteRenderer>(true);
  PlayerStuff* player = PlayerStuff::Instance();
  // Without a sprite or player data the blood keeps the template's own colour.
  if (sprite && player) sprite->color = player->GetActiveSkin().bloodColor;
}

void WormController::CreateBubbles(glm::vec3 position) {
  if (bubblesTemplate.build) scene().Instantiate(bubblesTemplate, position);
}

// ---- Immortality ----

void WormController::MakeWormImmortal(float immortalityDuration) {
  // Sets the time instead of adding to it: with 5 seconds left, a call with 3 leaves 3.
  immortalityDelay = immortalityDuration;
  engine::GameObject* overlay = immortalityMesh.Get();
  if (!overlay) return;
  if (engine::Material* material = OverlayMaterial(overlay)) {
    engine::KillTweens(material);  // a fade-out still running must not hide the new overlay
    material->color.a = 1.0f;
  }
  overlay->SetActive(true);
}

// The one place where immortality runs out: a positive value prolongs it, a negative one shortens
// it. Once the delay is at or below zero, an overlay still showing is faded out.
void WormController::ChangeImmortalityDelay(float value) {
  immortalityDelay += value;
  engine::GameObject* overlay = immortalityMesh.Get();
  if (immortalityDelay > 0.0f || !overlay || !overlay->activeSelf()) return;
  engine::Material* material = OverlayMaterial(overlay);
  if (!material) {
    // With no material to fade, the overlay is hidden at once.
    overlay->SetActive(false);
    return;
  }
  if (engine::IsTweening(material)) return;  // already fading out
  // The overlay may be destroyed before the fade ends, so the callback keeps a handle and checks
  // it.
  engine::Handle<engine::GameObject> overlayHandle(overlay);
  engine::TweenTo(
      [material] { return material->color.a; }, [material](float a) { material->color.a = a; }, 0.0f,
      OVERLAY_FADE)
      .SetTarget(material, *overlay)
      .OnComplete([overlayHandle] {
        if (overlayHandle) overlayHandle->SetActive(false);
      });
}

// Adding the negated delay brings it to exactly 0, for example 2.5 - 2.5, and starts the fade
// through the usual path.
void WormController::DiscardImmortality() { ChangeImmortalityDelay(-immortalityDelay); }

// ---- Growth ----

void WormController::GrowthCheck() {
  // One check earns at most one segment; a heavy item catches up on the next checks.
  if (food + eatenGems < nextGrowFoodAmount) return;
  // With a target of 3, an item of weight 7 earns one segment and moves the target to 6. The next
  // leaf of weight 1 makes 8, which earns the second and moves it to 9.
  nextGrowFoodAmount += GROW_TRESHOLD;
  ++bonesWaitingToGrow;
  // While a segment is still growing, the new one only waits; ContinueGrowing picks it up later.
  if (!wormMeshGenerator || !wormMeshGenerator->IsGrowing()) Grow();
}

void WormController::Grow() {
  // The short grace keeps the worm from being cut or killed just as the body changes. It does not
  // turn the overlay on.
  ChangeImmortalityDelay(GROW_GRACE);
  // Takes a waiting segment off without checking, so one must have been counted before. It comes
  // before the generator call, so that a completion reported during that call would see the right
  // count.
  --bonesWaitingToGrow;
  if (wormMeshGenerator) wormMeshGenerator->AddNewWormNode(false, false);
}

void WormController::ContinueGrowing() {
  if (bonesWaitingToGrow > 0) Grow();
}

// ---- Movement modifiers ----

void WormController::SwitchSoundClip(const char* key, float volume) {
  if (!soundSource) return;
  AudioManager* audio = AudioManager::Instance();
  // Read before the clip is swapped, so that a source that was silent stays silent and a playing
  // one goes on with the new clip.
  const bool wasPlaying = soundSource->isPlaying();
  // Without an audio manager the clip becomes null and nothing is played.
  soundSource->clip = audio ? audio->GetAudioClipFromLibraryByKey(key) : nullptr;
  soundSource->SetVolume(volume);
  if (wasPlaying && soundSource->clip) soundSource->Play();
}

void WormController::Slow(float slowModifier) {
  SwitchSoundClip(AudioClipsKeys::Slime, SLOW_VOLUME);
  if (wormMovement) wormMovement->ChangeBaseSpeedModifier(slowModifier);
  isOnSlime = true;
}

void WormController::DiscardSlow() {
  // The level-complete listener also comes here when there is no slime; the check then keeps it
  // from resetting a speed set elsewhere, such as by a boost.
  if (!isOnSlime) return;
  SwitchSoundClip(AudioClipsKeys::WormMovement, MOVEMENT_VOLUME);
  if (wormMovement) wormMovement->ChangeBaseSpeedModifier(1.0f);
  isOnSlime = false;
}

void WormController::SetFastAndFranticCurrentDuration(float value) {
  fastAndFranticCurrentDuration = value;
  onFastAndFranticDurationChanged.Invoke();
}

float WormController::FastAndFranticCurrentDurationPercents() const {
  // The result is a share and not a percentage: 2 seconds left of 8 give 0.25. Before the first
  // boost the duration is 0, and the check avoids dividing by it.
  return fastAndFranticDefaultDuration > 0.0f ? fastAndFranticCurrentDuration / fastAndFranticDefaultDuration : 0.0f;
}

void WormController::TriggerFastAndFrantic(float duration, float speedModifier) {
  MakeWormImmortal(duration);
  if (wormMovement) wormMovement->ChangeBaseSpeedModifier(speedModifier);
  // Set before the current value, because that setter raises an event whose listeners may ask for
  // the share left.
  fastAndFranticDefaultDuration = duration;
  SetFastAndFranticCurrentDuration(duration);
  // The countdown is not stopped by a level end: it finishes later and discards once more.
  engine::TweenTo(
      [this] { return fastAndFranticCurrentDuration; }, [this](float v) { SetFastAndFranticCurrentDuration(v); },
      0.0f, duration)
      .SetTarget(&fastAndFranticCurrentDuration, *this)
      .OnComplete([this] { DiscardFastAndFrantic(); });
  if (GameManager* manager = gameManager.Get())
    manager->LevelCompleteAddListener(this, &WormController::DiscardFastAndFrantic);
}

void WormController::DiscardFastAndFrantic() {
  // Dropping the listener first makes the level-complete subscription good for one use.
  if (GameManager* manager = gameManager.Get())
    manager->LevelCompleteRemoveListener(this, &WormController::DiscardFastAndFrantic);
  if (wormMovement) wormMovement->ChangeBaseSpeedModifier(1.0f);
  // Ends whatever immortality is left, whoever granted it.
  DiscardImmortality();
  onFastAndFranticFinished.Invoke();
}

void WormController::Push(glm::vec3 direction) {
  const glm::vec3 position = transform().position();
  // The target is taken anew from the present position, so the worm does not arrive at it; a push
  // lasts as long as its caller repeats it.
  transform().SetPosition(SmoothDampStep(position, position + direction, PUSH_SMOOTH_TIME, engine::Time::deltaTime()));
}

void WormController::ApplyIce() {
  if (wormMovement) wormMovement->AddIceModificator();
  // Tells the wind streaks on the bones to stop, as ice takes over.
  windRemoved.Invoke();
}

void WormController::ApplyWind(WindDirection direction) {
  // The event carries the direction for the streaks, while the movement gets the matching vector.
  windApplied.Invoke(direction);
  if (wormMovement) wormMovement->AddWindModificator(WindDirectionExctentions::GetWindVector(direction));
}

void WormController::ResetMovementModificators() {
  windRemoved.Invoke();
  if (wormMovement) wormMovement->ResetMovementModificators();
}

// ---- Game state ----

void WormController::HandleMovementAccordingToGameState() {
  if (!wormMovement) return;
  GameManager* manager = gameManager.Get();
  const GameState state = manager ? manager->CurrentGameState() : GameState::None;
  // The PreGame test may use the manager without a null check, since a missing manager leaves the
  // state at None.
  const bool enable = state == GameState::Game || (state == GameState::PreGame && manager->FirstLaunch());
  wormMovement->SetEnabled(enable);
}

void WormController::ShedTail() {
  if (wormMeshGenerator) wormMeshGenerator->StartSheddingTail();
}

void WormController::InvokeShedTailCreated(int boneCount, std::shared_ptr<engine::Texture> baseTexture,
                                           std::shared_ptr<engine::Texture> patternTexture,
                                           bool eyesOverAccessoire, glm::vec4 eyesColor) {
  // Raised before the detailed event, whose call moves both textures out of the parameters;
  // nothing after it may use them.
  shedTailCreated.Invoke();
  shedTailCreatedEvent.Invoke(boneCount, std::move(baseTexture), std::move(patternTexture), eyesOverAccessoire,
                              eyesColor);
}

bool WormController::IsMoving() const { return wormMovement && wormMovement->IsMoving(); }

void WormController::PlayClip(const char* key) {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayAudio(key);
}

void WormController::FireHeadTrigger(const char* trigger) { FireHeadAnimatorTrigger(maskHeadAnimator, trigger); }

}  // namespace quimbly
