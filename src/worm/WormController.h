/*
 * Declares the worm's counters, timers and flags together with the events that announce their
 * changes. Callers act through the public methods, which update this state and then raise the
 * matching event, so listeners that read back through the getters see the new values. The mesh
 * generator, the movement and the sound source are looked up in Awake and borrowed from the same
 * object; the code checks them for null, so a worm lacking one still works in part.
 */
#pragma once
// The gameplay state of the run's worm and the one door through which the level acts on it:
// collecting and growth, damage, death and revive, immortality, and the movement modifiers.
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "game_flow/RunWorm.h"
#include "platform/core/EventAccessors.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Scene.h"
#include "worm/ScaleChestRarity.h"
#include "worm/WindDirection.h"

namespace engine {
// The header uses these types only through pointers, handles and shared pointers, so declarations
// are enough and their headers stay out of every includer.
class Animator;
class AudioSource;
class Texture;
}  // namespace engine

namespace quimbly {

class GameManager;
class SpringBone;
class WormMeshGenerator;
class WormMovement;

// The run's code holds the worm as a RunWorm and reaches it through the overrides below; WormOf
// leads back to this type.
class WormController : public RunWorm {
 public:
  // Points per segment, counted over food and eaten gems together.
  static constexpr int GROW_TRESHOLD = 3;
  // This name and the two after it must match the triggers set up in the head's animator.
  static constexpr const char* DEATH_TRIGGER = "Die";
  static constexpr const char* DROWN_TRIGGER = "Drown";
  static constexpr const char* REVIVE_TRIGGER = "Revive";
  static constexpr float MOVEMENT_VOLUME = 0.2f;
  static constexpr float SLOW_VOLUME = 0.3f;

  // Scene data.
  engine::Template bloodTemplate;
  engine::Template bubblesTemplate;
  // Optional: without it the worm still becomes immortal, only with no visible overlay.
  engine::Handle<engine::GameObject> immortalityMesh;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  // Collecting.
  void Eat(engine::GameObject* food, int pointsWeight);
  void EatGem(engine::GameObject* gem, int pointsWeight);
  // For gems that were not eaten, which therefore count neither towards growth nor as items of the
  // level.
  void AddGems(int gems);
  void AddChest(ScaleChestRarity rarity);
  void ClearChests();
  // The flag set here is cleared by ResetEggPickedUp at the next completed level.
  void EggPickedUp();
  void ResetEggPickedUp();
  void ClearCurrentLevelStats() override;

  // Damage and death.
  bool Cut(SpringBone* boneToCut, glm::vec3 cutPosition);
  // `cause`: the obstacle that killed, kept for the session's figures until the next death.
  void Die(bool drown, const engine::Component* cause = nullptr);
  // Unlike Die, this also kills an immortal worm.
  void TutorialDeath();
  // Does nothing on a living worm.
  void Revive() override;
  void StartEntryMovement(bool skipLevels) override;
  void DropBlood(glm::vec3 position);
  void CreateBubbles(glm::vec3 position);

  // Immortality.
  void MakeWormImmortal(float immortalityDuration);
  // `value` is in seconds and is added to the time left.
  void ChangeImmortalityDelay(float value);
  void DiscardImmortality();

  // Growth.
  void Grow();
  // Listener of the generator's growing-complete event; does nothing when no segment waits.
  void ContinueGrowing();

  // Movement modifiers.
  void Slow(float slowModifier);
  // Also runs at every completed level and does nothing unless the worm is on slime.
  void DiscardSlow();
  // Gives immortality and the changed speed for the same `duration`, in seconds. It ends with the
  // countdown or with the level, whichever comes first.
  void TriggerFastAndFrantic(float duration, float speedModifier);
  void DiscardFastAndFrantic();
  // Meant to be called once per frame while the push lasts, as one call makes a single smoothing
  // step.
  void Push(glm::vec3 direction);
  void ApplyIce();
  void ApplyWind(WindDirection direction);
  // Ends ice and wind in the movement and also stops the wind streaks.
  void ResetMovementModificators();

  // Game state.
  void HandleMovementAccordingToGameState();
  void ShedTail();

  // Called by the body: the shed tail is on its way (or there was none).
  void InvokeShedTailCreated(int boneCount, std::shared_ptr<engine::Texture> baseTexture,
                             std::shared_ptr<engine::Texture> patternTexture, bool eyesOverAccessoire,
                             glm::vec4 eyesColor);
  // The pointer is kept as it is, so it must be replaced or cleared before that animator is
  // destroyed.
  void SetMaskHeadAnimator(engine::Animator* animator) { maskHeadAnimator = animator; }

  // Read access.
  int Food() const override { return food; }
  int Gems() const override { return gems; }
  const std::vector<ScaleChestRarity>& Chests() const { return chests; }
  int FoodEatenThisLevel() const override { return foodEatenThisLevel; }
  int TailCutsThisLevel() const override { return tailCutsThisLevel; }
  float ImmortalityDelay() const { return immortalityDelay; }
  // Derived from the timer, so there is no separate flag to keep in step with it.
  bool IsImmortal() const { return immortalityDelay > 0.0f; }
  bool IsDead() const { return isDead; }
  // The obstacle of the last death (nullptr when it is gone or none was named).
  engine::GameObject* CauseOfDeath() const { return causeOfDeath.Get(); }
  bool PickedUpObject() const { return pickedUpObject; }
  bool IsOnSlime() const override { return isOnSlime; }
  bool IsMoving() const override;
  int NextGrowFoodAmount() const { return nextGrowFoodAmount; }
  int BonesWaitingToGrow() const { return bonesWaitingToGrow; }
  float FastAndFranticCurrentDuration() const { return fastAndFranticCurrentDuration; }
  // Each call raises the changed event, so the tween that counts down reports every step.
  void SetFastAndFranticCurrentDuration(float value);
  // From 1 at the start of a boost down to 0 at its end.
  float FastAndFranticCurrentDurationPercents() const;
  WormMovement* GetWormMovement() const { return wormMovement; }
  WormMeshGenerator* GetWormMeshGenerator() const { return wormMeshGenerator; }

  // Events.
  QUIMBLY_EVENT_ACCESSORS(FoodEaten, foodEaten)
  QUIMBLY_EVENT_ACCESSORS(GemsReached, gemsReached)
  QUIMBLY_EVENT_ACCESSORS(ChangedChests, changedChests)
  QUIMBLY_EVENT_ACCESSORS(WormDrown, wormDrown)
  QUIMBLY_EVENT_ACCESSORS(WormDied, wormDied)
  QUIMBLY_EVENT_ACCESSORS(WormRevived, wormRevived)
  QUIMBLY_EVENT_ACCESSORS(WindApplied, windApplied)
  QUIMBLY_EVENT_ACCESSORS(WindRemoved, windRemoved)
  QUIMBLY_EVENT_ACCESSORS(OnFastAndFranticDurationChanged, onFastAndFranticDurationChanged)
  QUIMBLY_EVENT_ACCESSORS(OnFastAndFranticFinished, onFastAndFranticFinished)
  QUIMBLY_EVENT_ACCESSORS(ShedTailCreated, shedTailCreated)
  QUIMBLY_EVENT_ACCESSORS(ShedTailCreatedEvent, shedTailCreatedEvent)

 private:
  void GrowthCheck();
  void FireHeadTrigger(const char* trigger);
  void PlayClip(const char* key);
  void SwitchSoundClip(const char* key, float volume);
  void HandOverSkeleton();

  WormMeshGenerator* wormMeshGenerator = nullptr;
  WormMovement* wormMovement = nullptr;
  engine::AudioSource* soundSource = nullptr;
  engine::Animator* maskHeadAnimator = nullptr;
  // A handle and not a pointer, because the manager may be gone before the worm, which OnDestroy
  // has to notice.
  engine::Handle<GameManager> gameManager;
  engine::Handle<engine::GameObject> causeOfDeath;

  int food = 0;
  // The gem balance, raised by both EatGem and AddGems, while eatenGems below takes in the eaten
  // ones alone.
  int gems = 0;
  std::vector<ScaleChestRarity> chests;
  int eatenGems = 0;
  int foodEatenThisLevel = 0;
  int tailCutsThisLevel = 0;
  // Seconds of immortality left; zero or less means the worm can be hurt.
  float immortalityDelay = 0.0f;
  bool isDead = false;
  bool pickedUpObject = false;
  // The sum of food and eatenGems that earns the next segment. It rises by GROW_TRESHOLD with each
  // one earned and is not lowered by cuts.
  int nextGrowFoodAmount = GROW_TRESHOLD;
  // Segments earned but not yet handed to the generator, which grows them one after another.
  int bonesWaitingToGrow = 0;
  // Full length of the latest boost, kept as the divisor for the share left.
  float fastAndFranticDefaultDuration = 0.0f;
  float fastAndFranticCurrentDuration = 0.0f;
  bool isOnSlime = false;

  engine::Event<> foodEaten;
  engine::Event<> gemsReached;
  engine::Event<> changedChests;
  engine::Event<> wormDrown;
  engine::Event<> wormDied;
  engine::Event<> wormRevived;
  // WindOnBone listens to this event and the next to start and stop its streaks.
  engine::Event<WindDirection> windApplied;
  engine::Event<> windRemoved;
  engine::Event<> onFastAndFranticDurationChanged;
  engine::Event<> onFastAndFranticFinished;
  // Carries no data, for listeners that only need the moment; the event after it brings bone
  // count, textures and eye settings.
  engine::Event<> shedTailCreated;
  engine::Event<int, std::shared_ptr<engine::Texture>, std::shared_ptr<engine::Texture>, bool, glm::vec4>
      shedTailCreatedEvent;
};

// The controller of the run's worm, or nullptr before the first spawn.
WormController* WormOf(const GameManager& manager);

}  // namespace quimbly
