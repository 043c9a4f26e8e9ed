#pragma once
// A headless scene with fixed frames and a fixed seed, a stand-in inventory, and worms built from
// the real body template.
#include <filesystem>
#include <string>

#include <glm/vec3.hpp>
#include <gtest/gtest.h>

#include "platform/core/DataFolder.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/tween/TweenSystem.h"
#include "progress/PlayerStuff.h"
#include "worm/SpringBone.h"
#include "worm/SpringManager.h"
#include "worm/WormController.h"
#include "worm/WormLayer.h"
#include "worm/WormMeshGenerator.h"
#include "worm/WormMovement.h"
#include "worm/WormTemplate.h"

namespace quimbly::test {

class WormTest : public ::testing::Test {
 protected:
  static constexpr float FRAME = 0.02f;  // one physics step per frame
  static constexpr float L = 0.5f;

  WormTest() {
    engine::Random::InitState(4242);
    engine::DataFolder::SetOverride(DataDir());
    scene.AddSystem<engine::TweenSystem>();
    engine::GameObject* inventory = scene.CreateGameObject("PlayerStuff");
    inventory->SetActive(false);
    player = inventory->AddComponent<PlayerStuff>();
    Skin standard;
    standard.skinID = 1;
    player->skinsLibrary.skins = {standard};
    inventory->SetActive(true);
  }
  ~WormTest() override {
    std::error_code ignored;
    std::filesystem::remove_all(DataDir(), ignored);
    engine::DataFolder::ClearOverride();
  }

  // A fresh save folder per test: the inventory loads (and may save) its record there.
  static std::filesystem::path DataDir() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "worm";
    for (char& c : name)
      if (c == '/') c = '_';
    return std::filesystem::path(QUIMBLY_BINARY_DIR) / "test-data" / "worm" / name;
  }

  // Puts on a skin of the stand-in catalogue, as the wardrobe would.
  void WearSkin(Skin skin) {
    skin.skinID = static_cast<int>(player->skinsLibrary.skins.size()) + 1;
    player->skinsLibrary.skins.push_back(skin);
    player->SetActiveSkinID(skin.skinID);
  }

  struct Options {
    int nodes = 5;
    glm::vec3 position{0.0f};
    bool controller = false;  // with WormController and WormMovement, as in the game
  };

  // A worm built like the game's template, after its first frame (the chain exists then).
  WormMeshGenerator* SpawnWorm(Options options) {
    engine::Template worm{"Worm", [options](engine::GameObject& root) {
                            root.tag = "Player";
                            root.layer = WORM_LAYER;
                            root.AddComponent<SpringManager>();
                            root.AddComponent<WormMeshGenerator>()->nodesCount = options.nodes;
                            if (options.controller) {
                              root.AddComponent<WormMovement>();
                              root.AddComponent<WormController>();
                            }
                            BuildWormBody(root);
                          }};
    engine::GameObject* root = scene.Instantiate(worm, options.position);
    Step();
    return root->GetComponent<WormMeshGenerator>();
  }
  WormMeshGenerator* SpawnWorm(int nodes = 5) { return SpawnWorm(Options{nodes}); }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) scene.Tick(FRAME);
  }

  static int BoneCount(const WormMeshGenerator& g) { return static_cast<int>(g.SpringBones().size()); }
  static engine::Transform& Bone(const WormMeshGenerator& g, int i) {
    return g.SpringBones()[static_cast<std::size_t>(i)]->transform();
  }

  engine::Scene scene;
  PlayerStuff* player = nullptr;
};

}  // namespace quimbly::test
