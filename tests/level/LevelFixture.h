#pragma once
// A headless game-flow scene (fixed 0.02 s frames, fixed seed) with a worm that has its real bone
// colliders and body, module maps written in code, and a small catalogue of them.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "game_flow/GameFlowFixture.h"
#include "level/LevelModule.h"
#include "level/LevelObstacles.h"
#include "level/LevelSpawner.h"
#include "level/LevelWorldBuilder.h"
#include "level/LevelsContainer.h"
#include "level/ModuleMap.h"
#include "level/ObstacleRegistry.h"
#include "level/SafeLevelModule.h"
#include "platform/anim/render/RenderAnimationBindings.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody2D.h"
#include "worm/SpringBone.h"
#include "worm/WormBoneCollider.h"
#include "worm/WormLayer.h"
#include "worm/WormTemplate.h"

namespace quimbly::test {

class LevelTest : public GameFlowTest {
 protected:
  LevelTest() {
    manager->wormTemplate = PhysicalWorm();
    engine::RegisterRenderAnimationBindings();  // the water's and the wind's colour curves
    RegisterLevelObstacles(ObstacleRegistry::Instance());
    engine::PhysicsSystem::Of(scene);
    probe = scene.CreateGameObject("Probe");
    probe->tag = "Player";
    probe->transform().SetPosition({500.0f, 500.0f, 0.0f});  // far from everything
    probeCollider = probe->AddComponent<engine::BoxCollider2D>();
    probeCollider->isTrigger = true;
    tailProbe = scene.CreateGameObject("TailProbe");
    tailProbe->tag = "WormBone";
    tailProbe->transform().SetPosition({-500.0f, 500.0f, 0.0f});
    tailProbeCollider = tailProbe->AddComponent<engine::BoxCollider2D>();
    tailProbeCollider->isTrigger = true;
  }

  // The game's worm: controller, movement, generator with its bone colliders, and its body.
  static engine::Template PhysicalWorm(int nodesCount = 5) {
    return {"Worm", [nodesCount](engine::GameObject& root) {
              root.tag = "Player";
              root.layer = WORM_LAYER;
              root.AddComponent<SpringManager>();
              root.AddComponent<WormMeshGenerator>()->nodesCount = nodesCount;
              root.AddComponent<WormMovement>();
              root.AddComponent<WormController>();
              BuildWormBody(root);  // the body, its shed tail and the kinematic body the colliders ride on
            }};
  }

  // ---- Module maps in code ----

  static MapObject Obj(std::string className, glm::vec2 position, glm::vec2 size = {1.0f, 1.0f},
                       std::vector<std::pair<std::string, PropertyValue>> properties = {}) {
    MapObject o;
    o.className = std::move(className);
    o.position = position;
    o.size = size;
    for (auto& [name, value] : properties) o.properties.values[name] = value;
    return o;
  }

  static engine::Template ModuleTemplate(std::vector<MapObject> objects, const std::string& root = "LevelModule",
                                         float height = 50.0f, const std::string& file = "test.tmj") {
    auto map = std::make_shared<ModuleMapData>();
    map->file = file;
    map->width = 10.0f;
    map->height = height;
    map->moduleRoot = root;
    map->objects = std::move(objects);
    return ModuleMap::MakeTemplate(map);
  }

  static ModuleEntry Entry(std::string id, int chance, std::vector<MapObject> objects = {}, bool ice = false,
                           bool wind = false, WindDirection direction = WindDirection::None) {
    ModuleEntry e;
    e.levelModule = ModuleTemplate(std::move(objects), "LevelModule", 50.0f, id + ".tmj");
    e.moduleID = std::move(id);
    e.chanceToEncounter = chance;
    e.ice = ice;
    e.wind = wind;
    e.windDirection = direction;
    return e;
  }

  static LevelPtr MakeLevel(std::string name, int levelID, int length, std::vector<ModuleEntry> entries,
                            bool darkness = false, bool flood = false) {
    auto level = std::make_shared<Level>();
    level->name = std::move(name);
    level->levelID = levelID;
    level->levelLengthInModules = length;
    level->levelModules = std::move(entries);
    level->darkness = darkness;
    level->flood = flood;
    return level;
  }

  // A level of `length` plain modules named prefix0, prefix1, ... (`count` of them).
  static LevelPtr PlainLevel(const std::string& prefix, int levelID, int length, int count, bool darkness = false,
                             bool flood = false) {
    std::vector<ModuleEntry> entries;
    for (int i = 0; i < count; ++i) entries.push_back(Entry(prefix + std::to_string(i), 10 * (i + 1)));
    return MakeLevel(prefix, levelID, length, std::move(entries), darkness, flood);
  }

  static engine::Template SafeTemplate() {
    return ModuleTemplate({Obj("FinishLevelCounter", {0.0f, 6.0f}, {0.0f, 0.0f}, {{"offset", 0.6f}})},
                          "SafeLevelModule", 12.0f, "safe.tmj");
  }

  // Blocks serve regular levels 1, 2, 3...; one pool of special levels S (common), R (rare), L
  // (legendary).
  static std::shared_ptr<LevelsContainer> Catalogue(std::vector<LevelPtr> blocks) {
    auto c = std::make_shared<LevelsContainer>();
    for (LevelPtr& level : blocks) {
      LevelInfos block;
      block.levelsInThisBlock.push_back({level, 100});
      c->levelBlocks.push_back(std::move(block));
    }
    SpecialLevelsPool pool;
    pool.commonSpecialLevelChance = 60;
    pool.commonSpecialLevels = {PlainLevel("S", 101, 2, 3), PlainLevel("T", 102, 2, 3)};
    pool.rareSpecialLevelChance = 30;
    pool.rareSpecialLevels = {PlainLevel("R", 201, 2, 3)};
    pool.legendarySpecialLevelChance = 10;
    pool.legendarySpecialLevels = {PlainLevel("L", 301, 2, 3)};
    c->specialLevelsPools.push_back(std::move(pool));
    c->safeModule = SafeTemplate();
    c->tutorialModule = ModuleTemplate({}, "LevelModule", 50.0f, "tutorial.tmj");
    return c;
  }
  static std::shared_ptr<LevelsContainer> DefaultCatalogue() {
    return Catalogue({PlainLevel("A", 1, 3, 4), PlainLevel("B", 2, 2, 3), PlainLevel("C", 3, 2, 3),
                      PlainLevel("D", 4, 2, 3), PlainLevel("E", 5, 2, 3)});
  }

  // Launches the game flow, then adds the level world (so that it hears restarts after the
  // worm is respawned, as in the main scene) and runs its first frame.
  void BuildWorld(std::shared_ptr<const LevelsContainer> catalogue) {
    Launch();
    engine::Result<LevelWorld> built = BuildLevelWorld(scene, std::move(catalogue));
    ASSERT_TRUE(built) << built.error;
    world = built.value;
    spawner = world.spawner;
    gameScreen->SubscribeTo(*spawner);
    Step();
  }

  // ---- Contacts as the worm would make them ----

  void EnterWithBody(engine::Component& c) { c.OnTriggerEnter2D(*probeCollider); }
  void ExitWithBody(engine::Component& c) { c.OnTriggerExit2D(*probeCollider); }

  LevelModule* NewestModule() const { return spawner->SpawnedLevelModule(); }
  SafeLevelModule* NewestSafe() const {
    engine::GameObject* m = spawner->SpawnedModule();
    return m ? m->GetComponent<SafeLevelModule>() : nullptr;
  }
  // The worm enters the newest module and passes its middle (which spawns the next one).
  void PassNewestModule() {
    LevelModule* m = NewestModule();
    ASSERT_NE(m, nullptr);
    EnterWithBody(*m);
    EnterWithBody(*m);
  }
  // Through the rest of the level being built, into its safe module.
  void FinishLevel() {
    while (!NewestSafe()) {
      PassNewestModule();
      if (HasFatalFailure()) return;
    }
    EnterWithBody(*NewestSafe());
  }
  int LiveModules() const {
    int n = 0;
    for (engine::Transform* child : spawner->transform().children())
      if (!child->gameObject().IsDestroying() &&
          (child->gameObject().GetComponent<LevelModule>() || child->gameObject().GetComponent<SafeLevelModule>()))
        ++n;
    return n;
  }

  // The worm's collider of bone `index` (0: the head's circle).
  engine::Collider2D* BoneCollider(int index) const {
    const auto& bones = body()->SpringBones();
    if (index < 0 || index >= static_cast<int>(bones.size())) return nullptr;
    return bones[static_cast<std::size_t>(index)]->gameObject().GetComponent<engine::Collider2D>();
  }

  engine::GameObject* probe = nullptr;
  engine::BoxCollider2D* probeCollider = nullptr;
  engine::GameObject* tailProbe = nullptr;
  engine::BoxCollider2D* tailProbeCollider = nullptr;
  LevelWorld world;
  LevelSpawner* spawner = nullptr;
};

}  // namespace quimbly::test
