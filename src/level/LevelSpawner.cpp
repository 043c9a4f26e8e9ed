/*
 * Builds the column of modules one piece ahead of the worm and keeps the two newest.
 * SpawnNextModule drives it: a module's centre event calls it for the next module, and once a
 * level has its full count it builds a safe module, which picks the following level through
 * GetNewLevel. Reaching that safe module runs a series of stages that close the old level and
 * resume spawning. Each spawn also loads the next visuals, which ChangeLevelVisuals later copies
 * to the current ones, while Update fades the boundary between them. Init resets this state for
 * each run.
 */
#include "level/LevelSpawner.h"

#include <algorithm>

#include "game_flow/GameManager.h"
#include "game_flow/WormSkeletonMemorials.h"
#include "game_flow/TutorialManager.h"
#include "level/Darkness.h"
#include "level/LevelModule.h"
#include "level/LevelSkiper.h"
#include "level/LevelsContainer.h"
#include "level/Relief.h"
#include "level/SafeLevelModule.h"
#include "level/SpecialLevelProgressBar.h"
#include "level/SpecialLevelsRandomizer.h"
#include "level/VisualTransitionMask.h"
#include "level/Water.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Screen.h"
#include "platform/render/SpriteMeshInstance.h"
#include "platform/render/SpriteRenderer.h"
#include "worm/WormController.h"

namespace quimbly {

namespace {
constexpr float NEXT_MODULE_GAP = 1.0f;
const glm::vec3 TUTORIAL_SPAWN_POINT{0.0f, 2.0f, 0.0f};
constexpr float PENDING_LEVEL_HEIGHT = 1.2f;
constexpr float MODULE_BOUNDARY_WIDTH = 0.2f;
constexpr float LEVEL_BOUNDARY_WIDTH = 0.001f;

WormController* CurrentWorm() {
  GameManager* manager = GameManager::Instance();
  return manager ? WormOf(*manager) : nullptr;
}

engine::Material* MaterialOf(engine::Renderer* renderer) { return renderer ? renderer->material().get() : nullptr; }

bool TutorialPending() {
  GameManager* manager = GameManager::Instance();
  TutorialManager* tutorial = manager ? manager->GetTutorialManager() : nullptr;
  return tutorial && !tutorial->BasicTutorialStarted() && !tutorial->BasicTutorialComplete();
}
}  // namespace

void LevelSpawner::Start() {
  // Must be read before Init, which moves the spawn point back to this place at each restart;
  // after that the point travels with the column.
  startingSpawnPointPosition = SpawnPointPosition();
  SubscribeToSafeModuleReached();
  if (GameManager* manager = GameManager::Instance()) {
    manager->GameRestartedAddListener(this, &LevelSpawner::Init);
    if (LevelSkiper* skiper = LevelSkiper::Instance())
      skiper->LevelsSkipTriggeredAddListener(this, &LevelSpawner::SwapFirstLevel);
  }
  Init();
}

glm::vec3 LevelSpawner::SpawnPointPosition() const {
  const engine::GameObject* point = nextSpawnPoint.Get();
  return point ? point->transform().position() : transform().position();
}

void LevelSpawner::MoveSpawnPoint(glm::vec3 position) {
  if (engine::GameObject* point = nextSpawnPoint.Get()) point->transform().SetPosition(position);
}

void LevelSpawner::Init() {
  if (engine::GameObject* module = spawnedModule.Get()) scene().Destroy(module);
  if (engine::GameObject* module = previousModule.Get()) scene().Destroy(module);
  // The handles are emptied so that the first Recycle of the new run finds no older module to keep
  // or destroy.
  spawnedModule.Reset();
  previousModule.Reset();
  spawnedLevelModule.Reset();

  spawnedThisLevelModulesIDs.clear();
  allLeavesAreGems = false;
  modulesSpawned = 0;
  MoveSpawnPoint(startingSpawnPointPosition);
  levelCounter = 0;
  currentModuleIndex = -1;
  currentSpecialLevelIndex = 0;
  currentSpecialLevelRarity = SpecialLevelRarity::None;
  currentLevelNumber = 0;
  nextModule = -1;
  previousSpecialLevelID = -1;
  currentLevel.reset();
  levelBeingBuilt = false;

  GetNewLevel();
  wasNotCommonLevel = false;
  specialLevelAhead = false;
  SpawnNextModule();
  ChangeLevelVisuals();

  // Once, not once per run: the reset is the same however often it is heard.
  if (reliefsSubscribed) return;
  reliefsSubscribed = true;
  for (auto* relief : {leftReliefSpriteMesh.Get(), rightReliefSpriteMesh.Get(), nextLeftReliefSpriteMesh.Get(),
                       nextRightReliefSpriteMesh.Get()})
    if (Relief* r = relief ? relief->gameObject().GetComponent<Relief>() : nullptr)
      visualsChanged.AddListener(r, &Relief::ResetOffset);
}

std::pair<LevelPtr, SpecialLevelRarity> LevelSpawner::DrawSpecialLevel() const {
  if (const SpecialLevelsRandomizer* randomizer = specialLevelsRandomizer.Get())
    if (randomizer->NextSpecialLevel().first) return randomizer->NextSpecialLevel();
  // No randomiser (or nothing drawn yet): draw the same way it would.
  return allLevels ? allLevels->GetSpecialLevelWithRarity(previousSpecialLevelID, currentSpecialLevelIndex)
                   : std::pair<LevelPtr, SpecialLevelRarity>{nullptr, SpecialLevelRarity::None};
}

// Chooses the next level and resets the per-level counters; it builds nothing. From
// SpawnSafeModule it runs while the worm is still in the old level, so levelCounter is one ahead
// until the worm gets there.
void LevelSpawner::GetNewLevel() {
  // The rarity still belongs to the level being left; it is overwritten further down when the new
  // one is special.
  if (levelBeingBuilt)
    wasNotCommonLevel = currentSpecialLevelRarity == SpecialLevelRarity::Rare ||
                        currentSpecialLevelRarity == SpecialLevelRarity::Legendary;
  if (newLevelStarted) newLevelStarted->Invoke();
  ++levelCounter;
  spawnedThisLevelModulesIDs.clear();

  LevelPtr chosen;
  if (levelCounter % SPECIAL_LEVEL_INDEX != 0) {
    const int blocks = allLevels ? static_cast<int>(allLevels->levelBlocks.size()) : 0;
    // Regular levels are counted apart from levelCounter, and the count stops at the number of
    // blocks: with 10 blocks, 9 becomes 10 and 10 stays 10. Special levels leave this count as it
    // was.
    currentLevelNumber = std::min(currentLevelNumber + 1, std::max(blocks, 1));
    if (allLevels) chosen = allLevels->GetNextLevel(currentLevelNumber);
  } else {
    const auto [level, rarity] = DrawSpecialLevel();
    if (level) {
      chosen = level;
      currentSpecialLevelRarity = rarity;
      ++currentSpecialLevelIndex;
      if (GameManager* manager = GameManager::Instance()) manager->SetCurrentSpecialLevel(level->levelID);
      specialLevelAhead = true;
      previousSpecialLevelID = level->levelID;
    } else {
      // A pool that cannot yield a level: the run goes on with a regular one rather than stall.
      engine::Log::Error("LevelSpawner: no special level for level " + std::to_string(levelCounter));
      if (allLevels) chosen = allLevels->GetNextLevel(std::max(currentLevelNumber, 1));
    }
  }
  // On failure the previous level stays in place and is built again; if there was none,
  // SpawnNextModule returns without building.
  if (chosen) currentLevel = chosen;
  else engine::Log::Error("LevelSpawner: the catalogue has no level for level " + std::to_string(levelCounter));
  levelBeingBuilt = currentLevel != nullptr;
  modulesSpawned = 0;
}

void LevelSpawner::SpawnNextModule() {
  if (!currentLevel) return;
  // modulesSpawned counts from 0, so a level of length 3 gets regular modules at 0, 1 and 2 and
  // the safe module at 3.
  if (modulesSpawned < currentLevel->levelLengthInModules) SpawnRegularModule();
  else SpawnSafeModule();
}

void LevelSpawner::SpawnRegularModule() {
  const Level& level = *currentLevel;
  const ModuleEntry* entry = nullptr;
  // Three sources in order: a draw for the first module of the run, the index SpawnSafeModule
  // chose in advance, or a random module not yet used in this level. The chosen index is cleared
  // after use so that it serves one module.
  if (currentModuleIndex == -1) {
    entry = &level.GetRandomLevelModuleExcluding(spawnedThisLevelModulesIDs, true);
    currentModuleIndex = 0;
  } else if (nextModule != -1) {
    entry = &level.GetCurrentModule(nextModule);
    nextModule = -1;
  } else {
    entry = &level.GetRandomLevelModuleExcluding(spawnedThisLevelModulesIDs, false);
  }

  // The tutorial replaces only the template. The drawn entry still supplies the ID, the visuals
  // and the ice and wind, and an empty entry is accepted because its own template is not needed.
  const bool tutorial = TutorialPending() && allLevels && allLevels->tutorialModule.build;
  if (entry->IsEmpty() && !tutorial) {
    // A level with fewer distinct modules than its length: close it rather than leave a hole.
    engine::Log::Error("LevelSpawner: level \"" + level.name + "\" ran out of modules after " +
                       std::to_string(modulesSpawned));
    modulesSpawned = level.levelLengthInModules;
    // level refers to the object held by currentLevel, which this call can replace, so it must not
    // be used afterwards.
    SpawnSafeModule();
    return;
  }
  nextModuleEntry = entry;
  // The entry is a raw pointer into this level, so the level is kept beside it: currentLevel moves
  // on when the safe module is built.
  nextModuleEntryLevel = currentLevel;
  spawnedThisLevelModulesIDs.push_back(entry->moduleID);

  // With the gap added below, the tutorial module stands at y 2 + 1 = 3.
  if (tutorial) MoveSpawnPoint(TUTORIAL_SPAWN_POINT);
  const engine::Template& source = tutorial ? allLevels->tutorialModule : entry->levelModule;
  engine::GameObject* module = scene().Instantiate(source, SpawnPointPosition() + glm::vec3(0.0f, NEXT_MODULE_GAP, 0.0f),
                                                   glm::quat(1.0f, 0.0f, 0.0f, 0.0f), &transform());
  LevelModule* levelModule = module->GetComponent<LevelModule>();
  spawnedLevelModule = levelModule;
  if (levelModule && levelModule->topPoint) MoveSpawnPoint(levelModule->topPoint->transform().position());
  else MoveSpawnPoint(module->transform().position() + glm::vec3(0.0f, LevelModule::LevelModuleLength, 0.0f));

  PrepareNextVisuals(*entry);
  if (allLeavesAreGems && levelModule) levelModule->SwapLeavesToGems();

  spawnedModuleID = entry->moduleID;
  const glm::vec3 p = module->transform().position();
  spawnedModulePosition = {p.x, p.y};
  if (WormSkeletonMemorials* memorials = WormSkeletonMemorials::Instance())
    memorials->SpawnSkeletonsInThisModule(spawnedModuleID, spawnedModulePosition, &module->transform());

  if (levelModule) {
    // This listener keeps the column growing: the next module is built while the worm is halfway
    // through this one.
    levelModule->centreOfModuleReached.AddListener(this, &LevelSpawner::SpawnNextModule);
    levelModule->bottomOfModuleReached.AddListener(this, &LevelSpawner::SetModuleWhereWormIs);
    // Only the first module of a level starts the progress bar and announces the level. units is
    // captured by value, so it still describes this level after currentLevel has changed; for 4
    // modules it is 4 times LevelModuleLength.
    if (modulesSpawned == 0) {
      const int units = LevelModule::LevelModuleLength * level.levelLengthInModules;
      levelModule->bottomOfModuleReached.AddListener(
          [this, units] {
            if (SpecialLevelProgressBar* bar = specialLevelProgressBar.Get()) bar->StartMonitoringNewLevel(units);
          },
          this);
      levelModule->bottomOfModuleReached.AddListener(
          [] {
            if (GameManager* gm = GameManager::Instance()) gm->TriggerLevelStartedEvent();
          },
          this);
    }
  }

  // After a safe module the effects apply as soon as the new module is built, while the worm is
  // still in the safe one; otherwise they wait for the module's bottom.
  if (applyMovementModificatorsOnModuleSpawn) {
    applyMovementModificatorsOnModuleSpawn = false;
    ApplyNextModuleMovementModificators();
  } else {
    SubscribeNextModuleMovementModificators();
  }

  if (levelModule) {
    levelModule->setTopPoint = [this](float y) { SetPoint(y); };
    if (locationTransitionMask.build && levelModule->topPoint) {
      engine::Transform& top = levelModule->topPoint->transform();
      // At the far edge; the template places its trigger relative to it.
      engine::GameObject* mask =
          scene().Instantiate(locationTransitionMask, top.position(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f), &top);
      if (auto* visual = mask->GetComponent<VisualTransitionMask>())
        visual->visualTransitionMaskReached.AddListener(this, &LevelSpawner::ChangeLevelVisuals);
    }
  }
  ++modulesSpawned;
  Recycle(module);
}

void LevelSpawner::SpawnSafeModule() {
  // Both facts about the level being left are saved first: GetNewLevel may overwrite the rarity,
  // and the gem flag is cleared so that the new level's modules keep their leaves.
  const SpecialLevelRarity passedLevelRarity = currentSpecialLevelRarity;
  const bool wasGemLevel = allLeavesAreGems;
  allLeavesAreGems = false;
  GetNewLevel();

  if (!allLevels || !allLevels->safeModule.build) {
    engine::Log::Error("LevelSpawner: the catalogue has no safe module");
    return;
  }
  engine::GameObject* module = scene().Instantiate(allLevels->safeModule, SpawnPointPosition(),
                                                   glm::quat(1.0f, 0.0f, 0.0f, 0.0f), &transform());
  SafeLevelModule* safe = module->GetComponent<SafeLevelModule>();
  if (safe) {
    safe->InitLevelNumber(levelCounter);
    if (safe->topPoint) MoveSpawnPoint(safe->topPoint->transform().position());

    safe->preSafeModuleReached.AddListener(this, &LevelSpawner::PreSafeModuleReached);
    // A snapshot, copied into the listener for when the worm arrives. currentLevel is already the
    // level ahead here, while darkness and water still show the state of the level being left.
    SafeModulePassage passage;
    passage.passedLevelRarity = passedLevelRarity;
    passage.wasGemLevel = wasGemLevel;
    passage.darknessWasActive = darkness && darkness->Activated();
    passage.newLevelIsDark = currentLevel && currentLevel->darkness;
    passage.wasFlooding = water && water->Flood();
    passage.newLevelIsFlooded = currentLevel && currentLevel->flood;
    safe->safeModuleReached.AddListener([this, passage] { ReachSafeModule(passage); }, this);
  } else {
    MoveSpawnPoint(module->transform().position() + glm::vec3(0.0f, LevelModule::LevelModuleLength, 0.0f));
  }
  applyMovementModificatorsOnModuleSpawn = true;

  spawnedModuleID = "safe" + std::to_string(levelCounter);
  const glm::vec3 p = module->transform().position();
  spawnedModulePosition = {p.x, p.y};
  if (WormSkeletonMemorials* memorials = WormSkeletonMemorials::Instance())
    memorials->SpawnSkeletonsInThisModule(spawnedModuleID, spawnedModulePosition, &module->transform());

  // Chosen now, not at the next spawn, so that the visuals prepared here match the module
  // SpawnRegularModule will build from the same index.
  if (currentLevel && !currentLevel->levelModules.empty()) {
    nextModule = currentLevel->GetRandomIndex();
    PrepareNextVisuals(currentLevel->GetCurrentModule(nextModule));
  }
  if (engine::Material* m = MaterialOf(background.Get())) m->SetFloat("_Width", LEVEL_BOUNDARY_WIDTH);
  isNewLevel = true;
  Recycle(module);
}

void LevelSpawner::SubscribeToSafeModuleReached() {
  using Stage = SafeModuleStage;
  // The safe module gets no centre listener, so this stage is what resumes spawning.
  SafeModuleReachedAddListener(Stage::NextModule, this, &LevelSpawner::SpawnNextModule);
  SafeModuleReachedAddListener(
      Stage::Worm,
      [] {
        if (WormController* worm = CurrentWorm()) {
          worm->DiscardImmortality();
          worm->ShedTail();
        }
      },
      this);
  SafeModuleReachedAddListener(
      Stage::ProgressBar,
      [this] {
        if (SpecialLevelProgressBar* bar = specialLevelProgressBar.Get()) {
          bar->MoveWormCircle(1.0f);
          bar->StopMonitoringThisLevel();
        }
      },
      this);
  SafeModuleReachedAddListener(Stage::LevelResults, this, &LevelSpawner::CloseLevelInGameFlow);
  SafeModuleReachedAddListener(Stage::Hazards, this, &LevelSpawner::ChangeHazards);
  SafeModuleReachedAddListener(Stage::GemLevel, this, &LevelSpawner::ReportGemLevel);
}

// The level's results are checked before the level counts as complete.
void LevelSpawner::PreSafeModuleReached() {
  if (GameManager* gm = GameManager::Instance()) {
    gm->CheckClearLevel();
    gm->CheckIdealLevel();
  }
  SetModuleWhereWormIs();
}

// Stage events carry no arguments, so the snapshot is stored first for their listeners to read.
// The stages run in the order of the array, not of subscription.
void LevelSpawner::ReachSafeModule(const SafeModulePassage& passage) {
  reachedPassage = passage;
  for (const engine::Event<>& stage : safeModuleReached) stage.Invoke();
}

void LevelSpawner::CloseLevelInGameFlow() {
  if (GameManager* gm = GameManager::Instance()) {
    // levelCounter was advanced when the safe module was built, so it is already the number of the
    // level being entered.
    gm->SetCurrentLevel(levelCounter);
    gm->MarkNotCommonSpecialLevel(wasNotCommonLevel);
  }
  // When a regular level leads to a Rare one, the passed rarity is None, so the reset is skipped
  // and the message below reports Rare.
  if (reachedPassage.passedLevelRarity != SpecialLevelRarity::None) {
    if (GameManager* gm = GameManager::Instance()) gm->SpecialLevelPassed(reachedPassage.passedLevelRarity);
    currentSpecialLevelRarity = SpecialLevelRarity::None;
  }
  if (specialLevelAhead) {
    specialLevelAhead = false;
    if (GameManager* gm = GameManager::Instance()) gm->SetCurrentSpecialLevelMessageRarity(currentSpecialLevelRarity);
  }
}

// Stopping comes before starting: a hazard that was active when the safe module was built is ended
// here, and only one that was inactive can be started for the new level.
void LevelSpawner::ChangeHazards() {
  if (Darkness* d = darkness.Get()) {
    if (reachedPassage.darknessWasActive) d->DeactivateDarkness();
    else if (reachedPassage.newLevelIsDark) d->Init();
  }
  if (Water* w = water.Get()) {
    if (reachedPassage.wasFlooding) w->StopFlood();
    else if (reachedPassage.newLevelIsFlooded) w->StartFlood();
  }
}

void LevelSpawner::ReportGemLevel() {
  if (!reachedPassage.wasGemLevel) return;
  if (GameManager* gm = GameManager::Instance()) gm->RubyLevelPassed();
}

void LevelSpawner::PrepareNextVisuals(const ModuleEntry& entry) {
  if (engine::SpriteRenderer* next = nextBackground.Get()) next->sprite = entry.moduleBackground;
  if (engine::MeshRenderer* next = nextBackgroundTexture.Get()) next->SetMaterial(entry.moduleBackgroundTextureMaterial);
  if (engine::SpriteMeshInstance* next = nextLeftReliefSpriteMesh.Get()) next->sprite = entry.moduleRelief;
  if (engine::SpriteMeshInstance* next = nextRightReliefSpriteMesh.Get()) next->sprite = entry.moduleRelief;
}

// Called last in a spawn. With A and B standing, building C destroys A and leaves B and C, so the
// module the worm is in survives while the next one appears.
void LevelSpawner::Recycle(engine::GameObject* newModule) {
  if (previousModule && spawnedModule) scene().Destroy(previousModule.Get());
  if (spawnedModule) previousModule = spawnedModule;
  spawnedModule = newModule;
}

// Ice wins when both flags are set; with neither, earlier effects are removed.
void LevelSpawner::ApplyModificators(bool ice, bool wind, WindDirection windDirection) {
  WormController* worm = CurrentWorm();
  if (!worm) return;
  if (ice) worm->ApplyIce();
  else if (wind) worm->ApplyWind(windDirection);
  else worm->ResetMovementModificators();
}

// Puts off the change until the worm enters the module. The flags are copied, so a later
// nextModuleEntry cannot alter them.
void LevelSpawner::SubscribeNextModuleMovementModificators() {
  LevelModule* module = spawnedLevelModule.Get();
  if (!module || !nextModuleEntry) return;
  // The entry of the module being entered: the next one is only chosen at this module's middle.
  const bool ice = nextModuleEntry->ice;
  const bool wind = nextModuleEntry->wind;
  const WindDirection direction = nextModuleEntry->windDirection;
  module->bottomOfModuleReached.AddListener([this, ice, wind, direction] { ApplyModificators(ice, wind, direction); },
                                            this);
}

void LevelSpawner::ApplyNextModuleMovementModificators() {
  if (!nextModuleEntry) return;
  ApplyModificators(nextModuleEntry->ice, nextModuleEntry->wind, nextModuleEntry->windDirection);
}

// spawnedModuleID still names the module being entered, because its successor is built only at its
// centre or, after a safe module, in the stages that follow.
void LevelSpawner::SetModuleWhereWormIs() {
  if (WormSkeletonMemorials* memorials = WormSkeletonMemorials::Instance())
    memorials->UpdateLevelModuleWhereWormIs(spawnedModuleID, spawnedModulePosition);
}

void LevelSpawner::ChangeLevelVisuals() {
  engine::SpriteRenderer* bg = background.Get();
  if (bg && nextBackground) bg->sprite = nextBackground->sprite;
  if (engine::MeshRenderer* texture = backgroundTexture.Get(); texture && nextBackgroundTexture) {
    // Its own copy: the per-frame fade writes the colour, which must not reach the catalogue.
    const engine::MaterialPtr& next = nextBackgroundTexture->material();
    texture->SetMaterial(next ? next->Clone() : nullptr);
  }
  isNewLevel = false;
  if (engine::SpriteMeshInstance* left = leftReliefSpriteMesh.Get()) {
    if (nextLeftReliefSpriteMesh) left->sprite = nextLeftReliefSpriteMesh->sprite;
    left->color = glm::vec4(1.0f);
  }
  if (engine::SpriteMeshInstance* right = rightReliefSpriteMesh.Get(); right && nextRightReliefSpriteMesh)
    right->sprite = nextRightReliefSpriteMesh->sprite;
  if (engine::Material* m = MaterialOf(bg)) {
    m->SetFloat("_Height", PENDING_LEVEL_HEIGHT);
    m->SetFloat("_Width", MODULE_BOUNDARY_WIDTH);
  }
  visualsChanged.Invoke();
}

void LevelSpawner::Update() {
  if (topBackPoint == 0.0f) return;
  engine::Camera* camera = mainCamera.Get();
  const int screenHeight = engine::Screen::height();
  if (!camera || screenHeight <= 0) return;
  const float h = camera->WorldToScreenPoint({0.0f, topBackPoint, 0.0f}).y / static_cast<float>(screenHeight);
  // Opacity follows the boundary: h of 1.2 or more gives 1, 0.6 gives 0.5, and 0 or less gives 0.
  const float a = std::clamp(h / PENDING_LEVEL_HEIGHT, 0.0f, 1.0f);
  // Once the boundary has passed the 0 edge of the screen, the new level's visuals take over;
  // while isNewLevel holds, _Height stays fixed at 1.2.
  if (h < 0.0f && isNewLevel) ChangeLevelVisuals();
  if (engine::Material* m = MaterialOf(background.Get())) m->SetFloat("_Height", isNewLevel ? PENDING_LEVEL_HEIGHT : h);
  const glm::vec4 colour{1.0f, 1.0f, 1.0f, a};
  if (engine::SpriteMeshInstance* left = leftReliefSpriteMesh.Get()) left->color = colour;
  if (engine::Material* m = MaterialOf(backgroundTexture.Get())) m->color = colour;
  if (engine::SpriteMeshInstance* right = rightReliefSpriteMesh.Get()) right->color = colour;
}

void LevelSpawner::SwapFirstLevel() {
  GameManager* manager = GameManager::Instance();
  const int levelToStart = manager ? manager->WormholeLevelToStart() : 1;
  // One less than the wanted level, because GetNewLevel adds one before choosing.
  levelCounter = std::max(levelToStart, 1) - 1;
  // Takes the special levels out of the count. If every 5th level were special, starting at 6
  // would give levelCounter 5 and currentLevelNumber 5 - 1 = 4, and GetNewLevel would then pick
  // regular level 5.
  currentLevelNumber = levelCounter - levelCounter / SPECIAL_LEVEL_INDEX;

  if (engine::GameObject* module = spawnedModule.Get()) scene().Destroy(module);
  spawnedModule.Reset();
  MoveSpawnPoint(startingSpawnPointPosition);
  GetNewLevel();
  SpawnNextModule();
  ChangeLevelVisuals();
}

}  // namespace quimbly
