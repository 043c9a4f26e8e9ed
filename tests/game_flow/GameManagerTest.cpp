/*
 * Drives a GameManager through its public calls and checks the state it ends in, the events it
 * raises and their order, and what reaches the worm, wallet, camera, messages and memorials.
 * Nearly every case calls Launch first and many go on to StartRun; whatever must hold at creation,
 * such as a fresh install, is set before Launch. Events are seen through listeners that count or
 * append to a log. Some subscriptions call the listener at once, so counters and logs are often
 * cleared just before the step under test.
 */
#include <string>
#include <vector>

#include "game_flow/GameFlowFixture.h"
#include "platform/tween/TweenManager.h"

namespace quimbly::test {
namespace {

using GS = GameState;

class GameManagerTest : public GameFlowTest {
 protected:
  // Records the events it is given, in raise order.
  void Record(std::vector<std::string>& log) {
    // The state is read inside the listener, so the log shows the state at the time of the event.
    // The false argument stops a call at subscription, which would put an extra entry at the
    // front.
    manager->GameStateChangedAddListener([this, &log] { log.push_back("state:" + std::to_string(static_cast<int>(manager->CurrentGameState()))); }, false);
    manager->GameStartedAddListener([&log] { log.push_back("gameStarted"); });
    manager->RunStartedAddListener([&log] { log.push_back("runStarted"); });
    manager->GameRestartedAddListener([&log] { log.push_back("gameRestarted"); });
    manager->GameRestartAnimationEndAddListener([&log] { log.push_back("restartAnimationEnd"); });
    manager->NewWormSpawnedAddListener([&log] { log.push_back("newWorm"); });
    manager->LevelCompleteAddListener([&log] { log.push_back("levelComplete"); });
    manager->OnClearLevelAddListener([&log] { log.push_back("clear"); });
    manager->OnIdealLevelAddListener([&log] { log.push_back("ideal"); });
  }
};

TEST_F(GameManagerTest, CreationReservesTweensSpawnsTheWormAndOpensAtTheStartScreen) {
  std::vector<std::string> spawned;
  Launch();
  auto* tweens = engine::TweenManager::Current();
  ASSERT_NE(tweens, nullptr);
  EXPECT_GE(tweens->TweenCapacity(), 750);
  EXPECT_GE(tweens->SequenceCapacity(), 50);
  EXPECT_EQ(manager->CurrentGameState(), GS::PreGame);
  EXPECT_TRUE(manager->FirstLaunch());
  ASSERT_NE(worm(), nullptr);
  EXPECT_EQ(WormPosition(), glm::vec3(0.0f, -12.0f, 0.0f));
  // The camera subscribed before Launch, so it has picked up the worm that creation spawned.
  EXPECT_EQ(cameraController->objectToFollow.Get(), &worm()->gameObject());
  EXPECT_EQ(GameManager::Instance(), manager);
  // On the title the worm's movement is on (it idles: no control until a run starts).
  EXPECT_TRUE(movement()->enabled());
  EXPECT_TRUE(movement()->NoControl());
  // 30 frames are 0.6 s, enough for a drifting worm to show; the position is compared exactly
  // because an idle worm must not move at all.
  Step(30);
  EXPECT_EQ(WormPosition(), glm::vec3(0.0f, -12.0f, 0.0f));
}

TEST_F(GameManagerTest, SettingTheSameStateAgainRepeatsTheEventAndTheRunMessage) {
  Launch();
  int changes = 0;
  // With false the count starts at 0, so the two calls below account for both changes.
  manager->GameStateChangedAddListener([&] { ++changes; }, false);
  manager->SetGameState(GS::Game);
  StepSeconds(0.6f);
  manager->SetGameState(GS::Game);
  StepSeconds(0.6f);
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(Count("run!"), 2);
}

TEST_F(GameManagerTest, ANestedStateChangeDecidesTheFollowUps) {
  Launch();
  // The listener changes the state from inside the Paused event. The nested event finds PreGame,
  // so the recursion ends there, and the outer call then goes by the current state, not by its own
  // argument.
  manager->GameStateChangedAddListener(
      [this] {
        if (manager->CurrentGameState() == GS::Paused) manager->SetGameState(GS::PreGame);
      },
      false);
  // Hidden first, so that only the PreGame follow-up can make it visible again.
  title->SetActive(false);
  manager->SetGameState(GS::Paused);
  EXPECT_EQ(manager->CurrentGameState(), GS::PreGame);
  EXPECT_TRUE(title->activeSelf());  // the PreGame follow-up ran for the outer call too
}

TEST_F(GameManagerTest, SpecialLevelAnnouncementIsShownAtTheNextGameOnce) {
  Launch();
  manager->SetGameState(GS::SafeSpot);
  // The rarity waits while the state is SafeSpot. Entering Game shows the message and sets the
  // rarity back to None, which is why the second Game adds nothing.
  manager->SetCurrentSpecialLevelMessageRarity(SpecialLevelRarity::Rare);
  EXPECT_EQ(Count("Egg<br> level!"), 0);
  manager->SetGameState(GS::Game);
  EXPECT_EQ(Count("Egg<br> level!"), 1);
  EXPECT_EQ(manager->CurrentSpecialLevelMessageRarity(), SpecialLevelRarity::None);
  manager->SetGameState(GS::Game);
  EXPECT_EQ(Count("Egg<br> level!"), 1);
}

TEST_F(GameManagerTest, CurrentLevelRaisesLevelCompleteOnlyWhenItRises) {
  Launch();
  int completes = 0;
  manager->LevelCompleteAddListener([&] { ++completes; });
  // Raised to 4 first so that the reset has a level to bring back to 1; the events of this
  // preparation are then dropped from the count.
  manager->SetCurrentLevel(4);
  manager->ResetGame(false);
  EXPECT_EQ(manager->CurrentLevel(), 1);
  completes = 0;
  // The cases form one chain from level 1, each starting at the level the one before left, so
  // their order matters: 3 after 1 rises, 2 after 3 does not, and 1 after 0 does.
  struct Case {
    int level;
    int raises;
  };
  // After 0 any positive level counts as a rise again.
  for (Case c : {Case{1, 0}, Case{3, 1}, Case{3, 0}, Case{2, 0}, Case{0, 0}, Case{1, 1}, Case{5, 1}}) {
    const int before = completes;
    manager->SetCurrentLevel(c.level);
    EXPECT_EQ(completes - before, c.raises) << "SetCurrentLevel(" << c.level << ")";
  }
}

// PauseGame stores whatever state is current when it is called, even Paused itself, so a second
// pause overwrites the stored Game.
TEST_F(GameManagerTest, PauseRemembersTheStateToReturnTo) {
  Launch();
  manager->SetGameState(GS::Game);
  manager->PauseGame();
  EXPECT_EQ(manager->CurrentGameState(), GS::Paused);
  manager->UnpauseGame();
  EXPECT_EQ(manager->CurrentGameState(), GS::Game);

  manager->PauseGame();
  manager->PauseGame();  // twice: Paused is what it returns to
  manager->UnpauseGame();
  EXPECT_EQ(manager->CurrentGameState(), GS::Paused);
}

TEST_F(GameManagerTest, LateSubscribersAreCalledAtOnceWhereTheyShouldBe) {
  Launch();
  int score = 0, stateNow = 0, stateLater = 0;
  // Score listeners are called once on subscribing, as are state listeners added with true. That
  // is why the score count reaches 2 below while the score itself is 1.
  manager->GameScoreChangedAddListener([&] { ++score; });
  manager->GameStateChangedAddListener([&] { ++stateNow; }, true);
  manager->GameStateChangedAddListener([&] { ++stateLater; }, false);
  EXPECT_EQ(score, 1);
  EXPECT_EQ(stateNow, 1);
  EXPECT_EQ(stateLater, 0);
  manager->AddScorePoint();
  manager->SetGameState(GS::Game);
  EXPECT_EQ(score, 2);
  EXPECT_EQ(manager->Score(), 1);
  EXPECT_EQ(stateNow, 2);
  EXPECT_EQ(stateLater, 1);
}

TEST_F(GameManagerTest, ScoreOnSlimeIsAnnouncedToo) {
  Launch();
  int onSlime = 0;
  manager->GameScoreChangedOnSlimeAddListener([&] { ++onSlime; });
  manager->AddScorePoint();
  // Slowing the worm is what makes the next point count as scored on slime; the point before it
  // raises only the ordinary event.
  worm()->Slow(0.75f);
  manager->AddScorePoint();
  EXPECT_EQ(onSlime, 1);
  EXPECT_EQ(manager->Score(), 2);
}

TEST_F(GameManagerTest, StartGameRaisesTheRunEventsAndEntersGame) {
  Launch();
  std::vector<std::string> log;
  Record(log);
  manager->StartGame();
  EXPECT_EQ(log, (std::vector<std::string>{"gameStarted", "runStarted", "state:1"}));
  EXPECT_FALSE(manager->FirstLaunch());
  log.clear();
  manager->StartGame();  // already in Game: no second state change
  // SetGameState repeats its event even for an unchanged state, so StartGame itself has to skip
  // the call when the game is already in Game.
  EXPECT_EQ(log, (std::vector<std::string>{"gameStarted", "runStarted"}));
}

// Each value that the reset restores is first moved away from its default: the camera follows and
// sits at y = 20, the level is 3, the score 1 and one revive is used. Otherwise the checks would
// pass without a reset.
TEST_F(GameManagerTest, ResetGameResetsTheRunInOrderAndSpawnsANewWorm) {
  Launch();
  StartRun();
  ASSERT_TRUE(cameraController->Following());
  manager->SetCurrentLevel(3);
  manager->AddScorePoint();
  player->gems = 100;
  worm()->Die(false);
  ASSERT_TRUE(manager->ReviveWormUsingGems());
  // A handle turns false once its object is destroyed, which a raw pointer could not show.
  engine::Handle<WormController> oldWorm(worm());
  cameraController->transform().SetPosition({0.0f, 20.0f, -10.0f});

  std::vector<std::string> log;
  Record(log);
  int scoreEvents = 0;
  manager->GameScoreChangedAddListener([&] { ++scoreEvents; });
  // Subscribing has already called the listener once; only the reset's own event should count.
  scoreEvents = 0;
  manager->ResetGame(false);
  // The new worm comes before gameRestarted, so listeners of that event already find it. The reset
  // raises no state change.
  EXPECT_EQ(log, (std::vector<std::string>{"restartAnimationEnd", "newWorm", "gameRestarted"}));
  EXPECT_EQ(scoreEvents, 1);
  EXPECT_EQ(manager->Score(), 0);
  EXPECT_EQ(manager->CurrentLevel(), 1);
  EXPECT_EQ(manager->RevivesThisRun(), 0);
  EXPECT_FALSE(manager->FirstLaunch());
  EXPECT_FALSE(cameraController->Following());
  // This is where Build placed the camera.
  EXPECT_EQ(cameraController->transform().position(), glm::vec3(0.0f, -5.0f, -10.0f));
  EXPECT_NE(worm(), oldWorm.Get());
  EXPECT_TRUE(oldWorm);  // the old worm goes at the end of the frame
  Step();
  EXPECT_FALSE(oldWorm);

  manager->ResetGame(true);
  EXPECT_TRUE(manager->FirstLaunch());
}

TEST_F(GameManagerTest, ClearAndIdealLevels) {
  struct Case {
    int eaten, placed, cuts;
    std::vector<std::string> raised;
    bool ideal;
  };
  // Clear means nothing was eaten, whatever was placed or cut. Ideal means that all placed food
  // was eaten and the tail was never cut. So 3 of 3 with no cut is ideal, with one cut it is
  // neither, and 2 of 3 is neither.
  const std::vector<Case> cases = {
      {0, 0, 0, {"clear", "ideal"}, true},  // nothing placed, nothing eaten, nothing cut
      {0, 3, 0, {"clear"}, false},
      {3, 3, 0, {"ideal"}, true},
      {3, 3, 1, {}, false},
      {2, 3, 0, {}, false},
      {0, 0, 1, {"clear"}, false},
  };
  Launch();
  StartRun();
  std::vector<std::string> log;
  Record(log);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.eaten) + " of " + std::to_string(c.placed) + ", cuts " + std::to_string(c.cuts));
    manager->AddCurrentLevelFood(c.placed);
    // A leaf worth 0 still counts as food eaten.
    for (int i = 0; i < c.eaten; ++i) worm()->Eat(nullptr, 0);
    for (int i = 0; i < c.cuts; ++i) worm()->Cut(nullptr, glm::vec3(0.0f));
    // Drops whatever the eating and cutting raised, leaving only the two checks.
    log.clear();
    // The clear check must leave the counts alone: with 0 of 3, a reset here would make the ideal
    // check see 0 of 0 and raise its event. By the end of both checks the counts are back at 0,
    // which the next case relies on.
    manager->CheckClearLevel();
    manager->CheckIdealLevel();
    EXPECT_EQ(log, c.raised);
    EXPECT_EQ(manager->IdealLevel(), c.ideal);
    EXPECT_EQ(manager->CurrentLevelFoodCount(), 0);
    EXPECT_EQ(worm()->FoodEatenThisLevel(), 0);
    EXPECT_EQ(worm()->TailCutsThisLevel(), 0);
  }
}

TEST_F(GameManagerTest, SpecialLevelPassedFansOutByRarity) {
  Launch();
  std::string log;
  manager->OnSpecialLevelPassedAddListener([&] { log += "S"; });
  manager->OnCommonSpecialLevelPassedAddListener([&] { log += "c"; });
  manager->OnRareSpecialLevelPassedAddListener([&] { log += "r"; });
  manager->OnLegendarySpecialLevelPassedAddListener([&] { log += "l"; });
  // The log is one string, so it also fixes the order: the general event comes first, then the one
  // for the rarity. None has no event of its own.
  for (auto [rarity, expected] : std::vector<std::pair<SpecialLevelRarity, std::string>>{
           {SpecialLevelRarity::Common, "Sc"},
           {SpecialLevelRarity::Rare, "Sr"},
           {SpecialLevelRarity::Legendary, "Sl"},
           {SpecialLevelRarity::None, "S"}}) {
    log.clear();
    manager->SpecialLevelPassed(rarity);
    EXPECT_EQ(log, expected);
  }
}

TEST_F(GameManagerTest, CarriedObjectMarkLastsUntilTheSpecialLevelOrARestart) {
  Launch();
  manager->MarkThatObjectToCarryWasSpawned();
  manager->SetCurrentLevel(2);
  EXPECT_TRUE(manager->ObjectToCarrySpawned());
  manager->SpecialLevelPassed(SpecialLevelRarity::Common);
  EXPECT_FALSE(manager->ObjectToCarrySpawned());

  // Marked again to try the other way out, a restart in place of a passed special level.
  manager->MarkThatObjectToCarryWasSpawned();
  manager->ResetGame(false);
  EXPECT_FALSE(manager->ObjectToCarrySpawned());
  // Both subscriptions went with the first reset: a new mark is not cleared by anything else.
  manager->MarkThatObjectToCarryWasSpawned();
  manager->TailIncreased();
  EXPECT_TRUE(manager->ObjectToCarrySpawned());
}

TEST_F(GameManagerTest, RevivePricesFollowTheTableAndItsLastEntry) {
  RevivePricesConfig config;
  config.revivePrices = {5, 10, 25};
  // The table has three entries, so 3 revives is the first count past its end; it and 40 both get
  // the last price, 25.
  for (auto [revives, price] : std::vector<std::pair<int, int>>{{0, 5}, {1, 10}, {2, 25}, {3, 25}, {40, 25}})
    EXPECT_EQ(config.GetRevivePrice(revives), price) << revives;
  config.revivePrices.clear();
  EXPECT_EQ(config.GetRevivePrice(0), 0);  // a broken table: no crash
}

TEST_F(GameManagerTest, GemReviveChargesTheRisingPriceAndCountsEveryRevive) {
  // Two prices for three paid revives, so the third has to repeat the last one: 5 + 10 + 10 = 25
  // of the 100 gems.
  manager->revivePricesConfig.revivePrices = {5, 10};
  Launch();
  StartRun();
  player->gems = 100;
  for (int expectedPrice : {5, 10, 10}) {
    // Any immortality is dropped first, so that the kill cannot depend on what the previous revive
    // left behind.
    worm()->DiscardImmortality();
    worm()->Die(false);
    ASSERT_TRUE(worm()->IsDead());
    EXPECT_EQ(manager->CurrentReviveCost(), expectedPrice);
    const int gemsBefore = player->gems;
    EXPECT_TRUE(manager->ReviveWormUsingGems());
    EXPECT_EQ(player->gems, gemsBefore - expectedPrice);
    EXPECT_FALSE(worm()->IsDead());
    EXPECT_EQ(manager->CurrentGameState(), GS::Game);
  }
  EXPECT_EQ(manager->RevivesThisRun(), 3);
  // A revive of a living worm changes nothing in the worm but still counts.
  EXPECT_TRUE(manager->ReviveWormUsingGems());
  EXPECT_EQ(manager->RevivesThisRun(), 4);
}

TEST_F(GameManagerTest, UnpaidGemReviveChangesNothingInTheRun) {
  Launch();
  StartRun();
  // Must stay below the first price of the default table, which this test uses unchanged.
  player->gems = 3;
  worm()->Die(false);
  EXPECT_FALSE(manager->ReviveWormUsingGems());
  EXPECT_TRUE(worm()->IsDead());
  EXPECT_EQ(manager->RevivesThisRun(), 0);
  EXPECT_EQ(player->gems, 3);
  EXPECT_EQ(manager->CurrentGameState(), GS::Shop);  // the failed purchase opened the shop
}

TEST_F(GameManagerTest, VideoReviveWaitsOneFrame) {
  Launch();
  StartRun();
  int adsRevives = 0;
  manager->OnRewardedAdsReviveAddListener([&] { ++adsRevives; });
  worm()->Die(false);
  manager->ReviveAdsAction();
  // The call only schedules the revive: worm and event are untouched until the next frame. It then
  // counts in RevivesThisRun just as a gem revive does.
  EXPECT_TRUE(worm()->IsDead());
  EXPECT_EQ(adsRevives, 0);
  Step();
  EXPECT_FALSE(worm()->IsDead());
  EXPECT_EQ(adsRevives, 1);
  EXPECT_EQ(manager->RevivesThisRun(), 1);
  EXPECT_TRUE(manager->HideNextRunSound());
}

TEST_F(GameManagerTest, WalletGetsTheRunsLeavesAndGems) {
  Launch();
  StartRun();
  player->leaves = 10;
  player->gems = 1;
  // The run's gains are added to what the wallet holds: 10 + 2 leaves and 1 + 4 gems.
  worm()->Eat(nullptr, 2);
  worm()->AddGems(4);
  manager->AddLeavesAndGems();
  EXPECT_EQ(player->leaves, 12);
  EXPECT_EQ(player->gems, 5);
}

TEST_F(GameManagerTest, TutorialStartEntersGameAndStartsTheRunShortlyAfter) {
  // Undoes the fixture's finished tutorial. It has to come before Launch, because creation decides
  // there whether to enter the tutorial.
  test::StartAsFreshInstall();
  int started = 0;
  Launch();
  manager->GameStartedAddListener([&] { ++started; });
  EXPECT_EQ(manager->CurrentGameState(), GS::Game);
  EXPECT_FALSE(title->activeSelf());
  EXPECT_FALSE(gameScreen->PauseButtonVisible());
  EXPECT_EQ(started, 0);
  // The run starts by itself within 10 frames, with no StartGame call from the test.
  StepSeconds(0.2f);
  EXPECT_EQ(started, 1);
  EXPECT_FALSE(manager->FirstLaunch());
  StepSeconds(1.0f);
  EXPECT_EQ(Count("run!"), 0);  // the tutorial swallowed the run message
  tutorial->CompleteTutorial();
  EXPECT_TRUE(title->activeSelf());
}

TEST_F(GameManagerTest, TutorialDeathAndRestart) {
  test::StartAsFreshInstall();
  Launch();
  StepSeconds(1.5f);
  // The worm is made immortal for longer than the test needs, to show that the tutorial death
  // works in spite of it.
  worm()->MakeWormImmortal(5.0f);
  worm()->TutorialDeath();
  EXPECT_EQ(manager->CurrentGameState(), GS::PostGame);
  EXPECT_TRUE(gameOverScreen->IsTutorial());
  // Kept only to compare addresses. No frame runs before the comparison, so the old worm, removed
  // at the end of a frame, still holds its address and the new one cannot share it.
  WormController* dead = worm();
  manager->TutorialRestart();
  EXPECT_NE(worm(), dead);
  EXPECT_EQ(manager->CurrentGameState(), GS::Game);
  StepSeconds(1.5f);
  EXPECT_TRUE(movement()->IsAppeared());
}

TEST_F(GameManagerTest, ExitGameGoesBackToTheStartScreenWithAnIdleWorm) {
  Launch();
  StartRun();
  worm()->Die(false);
  // Hidden by hand so that its return can only come from ExitGame.
  title->SetActive(false);
  manager->ExitGame();
  EXPECT_EQ(manager->CurrentGameState(), GS::PreGame);
  EXPECT_TRUE(manager->FirstLaunch());
  EXPECT_TRUE(title->activeSelf());
  // 100 frames, more than the 70 that StartRun allows for the crawl-in, so a worm that had wrongly
  // set off would have appeared by now.
  StepSeconds(2.0f);
  EXPECT_FALSE(movement()->IsAppeared());  // waits for the next StartGame
  EXPECT_EQ(WormPosition(), glm::vec3(0.0f, -12.0f, 0.0f));
}

TEST_F(GameManagerTest, WormholeStartAnnouncesTheRunWhenTheWormAppears) {
  Launch();
  manager->StartGameWormhole();
  EXPECT_EQ(manager->CurrentGameState(), GS::Game);
  EXPECT_FALSE(manager->FirstLaunch());
  // 75 frames take the worm from its spawn height of -12 to y = 2, where it must stand exactly.
  StepSeconds(1.5f);
  EXPECT_EQ(WormPosition(), glm::vec3(0.0f, 2.0f, 0.0f));  // dived into the hole
}

TEST_F(GameManagerTest, DeadWormIsRecordedAsASkeletonAtTheRestartUnlessRevived) {
  Launch();
  StartRun();
  player->gems = 100;
  worm()->Die(false);
  ASSERT_TRUE(manager->ReviveWormUsingGems());
  manager->ResetGame(false);
  EXPECT_EQ(memorials->Infos().size(), 0u);  // revived: nothing to remember
  // Ends the frame, so the revived worm from the first half is gone before the second run begins.
  Step();
  manager->RestartGame();
  // Gives the new worm time to crawl in before it dies; this one is not revived, so the next reset
  // has a skeleton to record.
  StepSeconds(1.5f);
  worm()->Die(false);
  manager->ResetGame(false);
  // Stops the test on a wrong size, since the lines below read the first entry.
  ASSERT_EQ(memorials->Infos().size(), 1u);
  EXPECT_TRUE(memorials->Infos()[0].wholeSkeleton);
  EXPECT_GE(memorials->Infos()[0].bonesPositions.size(), 2u);
}

}  // namespace
}  // namespace quimbly::test
