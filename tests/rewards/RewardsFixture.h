#pragma once
// The reward screens as the main scene builds them, over the in-run screens of ScreensTest, with
// a small scale list of the test's own: scale 0 holds 5 points (a gem mark at 2, the wood chest
// at 5), scale 1 holds 8 (two gems at 3, the copper chest at 8). No drawing.
#include <memory>

#include "../screens/ScreensFixture.h"
#include "game_flow/ScreensInitializator.h"
#include "rewards/BonusChestScreen.h"
#include "rewards/GetPrizeScreen.h"
#include "rewards/RewardScreensBuilder.h"
#include "rewards/SuperRubyScreen.h"
#include "rewards/TailScaleScreen.h"
#include "rewards/WormRawImageTail.h"
#include "rewards/WormScaleConfigsCollection.h"
#include "rewards/WormScaleController.h"
#include "scene/MainScene.h"

namespace quimbly::test {

class RewardsTest : public ScreensTest {
 protected:
  static constexpr int WOOD_GEMS = 3;
  static constexpr int COPPER_GEMS = 4;

  RewardsTest() {
    rewards = BuildRewardScreens(scene, RewardLinks(screens));
    EXPECT_EQ(rewards.error, "");
    auto collection = std::make_shared<WormScaleConfigsCollection>();
    collection->wormScaleConfigs = {
        {5, {{2, 1}, {5, 0}}, ScaleChestRarity::Wood, WOOD_GEMS},
        {8, {{3, 2}, {8, 0}}, ScaleChestRarity::Copper, COPPER_GEMS},
    };
    tailScale = rewards.tailScaleScreen;
    bonusChest = rewards.bonusChestScreen;
    superRuby = rewards.superRubyScreen;
    prize = rewards.getPrizeScreen;
    tailScale->wormScaleConfigsCollection = collection;
    bonusChest->wormScaleConfigsCollection = collection;
  }

  void LaunchRewards() {
    managerObject->SetActive(true);
    engine::GameObject* initializerObject = scene.CreateGameObject("ScreensInitializator");
    initializerObject->SetActive(false);
    auto* initializer = initializerObject->AddComponent<ScreensInitializator>();
    screens.AddTo(*initializer);
    for (ActiveOnlyDuringSomeGameState* s : rewards.stateSwitches) initializer->stateSwitches.emplace_back(s);
    for (engine::ui::UIScreen* s : rewards.screens) initializer->screens.emplace_back(s);
    initializerObject->SetActive(true);
    Step();
    tailScale->ScaleGemPaidAddListener([this] { ++scaleGems; });
    StartRun();
  }

  // The level end as the worm reports it: the shed tail and its bones.
  void ShedTail(int bones) {
    manager->SetGameState(GameManager::GameState::SafeSpot);
    worm()->InvokeShedTailCreated(bones, nullptr, nullptr, false, glm::vec4(1.0f));
  }
  // Until the strips have settled and the screen offers its video or its continue button.
  bool Settle(float seconds = 10.0f) {
    for (int i = 0; i < static_cast<int>(seconds / FRAME); ++i) {
      if (tailScale->VideoOffered() || tailScale->ContinueOffered()) return true;
      Step();
    }
    return false;
  }
  bool WaitForContinue(float seconds = 10.0f) {
    for (int i = 0; i < static_cast<int>(seconds / FRAME) && !tailScale->ContinueOffered(); ++i) Step();
    return tailScale->ContinueOffered();
  }
  void Restart() {
    manager->ResetGame(false);
    manager->RestartGame();
    Step();
  }
  void WatchVideo() {
    fakes.ads->RaiseReward(AD_UNIT);
    fakes.ads->RaiseClosed(AD_UNIT);
  }
  WormScaleController* scale() const { return tailScale->Scale(); }

  RewardScreens rewards;
  TailScaleScreen* tailScale = nullptr;
  BonusChestScreen* bonusChest = nullptr;
  SuperRubyScreen* superRuby = nullptr;
  GetPrizeScreen* prize = nullptr;
  int scaleGems = 0;
};

}  // namespace quimbly::test
