#pragma once
// Builds the column of soil ahead of the worm one module at a time: the modules of the level
// being dug, a safe module closing every level, a special level every third level. Only the
// newest module and the one before it stay alive. It also swaps the background visuals at module
// boundaries and connects the modules' trigger events to the game flow, the worm and the hazards.
#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/core/EventAccessors.h"
#include "level/Level.h"
#include "game_flow/SpecialLevelRarity.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Scene.h"
#include "worm/WindDirection.h"

namespace engine {
class Camera;
class GameObject;
class MeshRenderer;
class SpriteMeshInstance;
class SpriteRenderer;
}  // namespace engine

namespace quimbly {

class Darkness;
class LevelModule;
class SpecialLevelProgressBar;
class SpecialLevelsRandomizer;
class Water;
struct LevelsContainer;
struct ModuleEntry;

// Reaching a safe module ends the level. Its effects run stage by stage in this order, whenever
// each was subscribed: the next level's first module is built before the worm sheds its tail, the
// HUD hides before the progress bar moves its circle home, and the level's results go to the game
// flow before the hazards of the next level start.
enum class SafeModuleStage { NextModule, Worm, Screens, ProgressBar, LevelResults, Hazards, GemLevel, Count };

class LevelSpawner : public engine::Component {
 public:
  static constexpr int SPECIAL_LEVEL_INDEX = 3;

  // Scene references.
  std::shared_ptr<const LevelsContainer> allLevels;
  engine::Handle<SpecialLevelsRandomizer> specialLevelsRandomizer;
  engine::Handle<engine::GameObject> nextSpawnPoint;
  engine::Handle<engine::SpriteRenderer> background;
  engine::Handle<engine::SpriteRenderer> nextBackground;
  engine::Handle<engine::MeshRenderer> backgroundTexture;
  engine::Handle<engine::MeshRenderer> nextBackgroundTexture;
  engine::Handle<engine::SpriteMeshInstance> leftReliefSpriteMesh;
  engine::Handle<engine::SpriteMeshInstance> rightReliefSpriteMesh;
  engine::Handle<engine::SpriteMeshInstance> nextLeftReliefSpriteMesh;
  engine::Handle<engine::SpriteMeshInstance> nextRightReliefSpriteMesh;
  engine::Template locationTransitionMask;  // carries a VisualTransitionMask
  engine::Handle<Darkness> darkness;
  engine::Handle<Water> water;
  engine::Handle<engine::Camera> mainCamera;
  engine::Handle<SpecialLevelProgressBar> specialLevelProgressBar;

  void Start() override;
  void Update() override;

  void Init();
  void GetNewLevel();
  void SpawnNextModule();
  void ChangeLevelVisuals();
  void SetPoint(float topPoint) { topBackPoint = topPoint; }
  void SetModuleWhereWormIs();
  void SubscribeNextModuleMovementModificators();
  void ApplyNextModuleMovementModificators();
  void SwapFirstLevel();
  void SetGemLevel() { allLeavesAreGems = true; }

  template <class... A>
  engine::ListenerToken NewLevelStartedAddListener(A&&... a) {
    if (!newLevelStarted) newLevelStarted = std::make_unique<engine::Event<>>();
    return newLevelStarted->AddListener(std::forward<A>(a)...);
  }
  QUIMBLY_EVENT_ACCESSORS(VisualsChanged, visualsChanged)
  // The worm has reached the safe module at a level's end; `stage` places the listener in the
  // fixed order of the level's end.
  template <class... A>
  engine::ListenerToken SafeModuleReachedAddListener(SafeModuleStage stage, A&&... a) {
    return safeModuleReached[static_cast<std::size_t>(stage)].AddListener(std::forward<A>(a)...);
  }
  template <class... A>
  void SafeModuleReachedRemoveListener(SafeModuleStage stage, A&&... a) {
    safeModuleReached[static_cast<std::size_t>(stage)].RemoveListener(std::forward<A>(a)...);
  }

  // Read by the special-level randomiser (the first letter is a Cyrillic Es, as the game spells it).
  int СurrentSpecialLevelIndex() const { return currentSpecialLevelIndex; }
  int PreviousSpecialLevelID() const { return previousSpecialLevelID; }

  // Run state, for the HUD, tests and tools.
  const LevelPtr& CurrentLevel() const { return currentLevel; }
  SpecialLevelRarity CurrentSpecialLevelRarity() const { return currentSpecialLevelRarity; }
  int CurrentLevelNumber() const { return currentLevelNumber; }
  int LevelCounter() const { return levelCounter; }
  int ModulesSpawned() const { return modulesSpawned; }
  int CurrentModuleIndex() const { return currentModuleIndex; }
  int NextModule() const { return nextModule; }
  engine::GameObject* SpawnedModule() const { return spawnedModule.Get(); }
  engine::GameObject* PreviousModule() const { return previousModule.Get(); }
  LevelModule* SpawnedLevelModule() const { return spawnedLevelModule.Get(); }
  const ModuleEntry* NextModuleEntry() const { return nextModuleEntry; }
  const std::vector<std::string>& SpawnedThisLevelModulesIDs() const { return spawnedThisLevelModulesIDs; }
  const std::string& SpawnedModuleID() const { return spawnedModuleID; }
  glm::vec2 SpawnedModulePosition() const { return spawnedModulePosition; }
  bool ApplyMovementModificatorsOnModuleSpawn() const { return applyMovementModificatorsOnModuleSpawn; }
  float TopBackPoint() const { return topBackPoint; }
  bool IsNewLevel() const { return isNewLevel; }
  bool AllLeavesAreGems() const { return allLeavesAreGems; }
  bool WasNotCommonLevel() const { return wasNotCommonLevel; }
  bool SpecialLevelAhead() const { return specialLevelAhead; }
  glm::vec3 StartingSpawnPointPosition() const { return startingSpawnPointPosition; }

 private:
  void SpawnRegularModule();
  // What a safe module's end depends on, taken when the module is spawned.
  struct SafeModulePassage {
    SpecialLevelRarity passedLevelRarity = SpecialLevelRarity::None;
    bool wasGemLevel = false;
    bool darknessWasActive = false;
    bool newLevelIsDark = false;
    bool wasFlooding = false;
    bool newLevelIsFlooded = false;
  };

  void SpawnSafeModule();
  void SubscribeToSafeModuleReached();
  void PreSafeModuleReached();
  void ReachSafeModule(const SafeModulePassage& passage);
  void CloseLevelInGameFlow();
  void ChangeHazards();
  void ReportGemLevel();
  void PrepareNextVisuals(const ModuleEntry& entry);
  void Recycle(engine::GameObject* newModule);
  void ApplyModificators(bool ice, bool wind, WindDirection windDirection);
  std::pair<LevelPtr, SpecialLevelRarity> DrawSpecialLevel() const;
  glm::vec3 SpawnPointPosition() const;
  void MoveSpawnPoint(glm::vec3 position);

  glm::vec3 startingSpawnPointPosition{0.0f};
  LevelPtr currentLevel;
  SpecialLevelRarity currentSpecialLevelRarity = SpecialLevelRarity::None;
  int currentLevelNumber = 0;
  int levelCounter = 0;
  int currentSpecialLevelIndex = 0;
  int previousSpecialLevelID = -1;
  engine::Handle<engine::GameObject> spawnedModule;
  engine::Handle<engine::GameObject> previousModule;
  engine::Handle<LevelModule> spawnedLevelModule;
  const ModuleEntry* nextModuleEntry = nullptr;
  LevelPtr nextModuleEntryLevel;  // keeps nextModuleEntry alive
  std::vector<std::string> spawnedThisLevelModulesIDs;
  std::string spawnedModuleID;
  glm::vec2 spawnedModulePosition{0.0f};
  int modulesSpawned = 0;
  int currentModuleIndex = -1;
  int nextModule = -1;
  bool applyMovementModificatorsOnModuleSpawn = false;
  float topBackPoint = 0.0f;
  bool isNewLevel = false;
  bool allLeavesAreGems = false;
  bool wasNotCommonLevel = false;
  bool specialLevelAhead = false;
  bool levelBeingBuilt = false;
  bool reliefsSubscribed = false;

  engine::Event<> visualsChanged;
  std::array<engine::Event<>, static_cast<std::size_t>(SafeModuleStage::Count)> safeModuleReached;
  SafeModulePassage reachedPassage;  // the one being reached, while its stages run
  std::unique_ptr<engine::Event<>> newLevelStarted;
};

}  // namespace quimbly
