/*
 * Plays short scenes with a worm in a running game and checks what the controller makes of food,
 * cuts, death, immortality, slime, boosts, wind and game states. The fixture starts a run before
 * each test and notes the bone count, so growth is measured as a difference. Calls on worm() set
 * things off, stepped frames let growth, fades and countdowns run, and the outcome is read back
 * from the body, the movement, the game manager, the sounds and the vibration pulses. Several
 * tests change the level through the manager to see which effects end with it.
 */
#include <string>
#include <vector>

#include "game_flow/GameFlowFixture.h"
#include "platform/render/Material.h"
#include "platform/render/SpriteRenderer.h"

namespace quimbly::test {
namespace {

using GS = GameState;

class WormControllerTest : public GameFlowTest {
 protected:
  void SetUp() override {
    Launch();
    StartRun();
    // Read once the run has begun, so the bones the worm is built with never count as growth.
    baseBones = BoneCount();
  }
  // Lets a running growth animation finish (about twenty frames).
  void FinishGrowing() {
    // The limit keeps a growth that never ends from hanging the test; the caller's bone count or
    // threshold check then reports it.
    for (int i = 0; i < 200 && body()->IsGrowing(); ++i) Step();
  }
  int Grown() const { return BoneCount() - baseBones; }

  int baseBones = 0;
};

TEST_F(WormControllerTest, EveryThreePointsOfFoodGrowOneSegment) {
  // Inside this test the struct's name hides the fixture's Step(), so frames are run through
  // FinishGrowing.
  struct Step {
    int weight;
    int grownAfter;
    int nextThreshold;
  };
  // The totals run 1, 2, 3, 4, 5, 6, 8, 9, 12. Segments come at 3, 6, 9 and 12, and each one moves
  // the threshold on by three; the item of weight 2 ends at 8 and earns nothing.
  const std::vector<Step> steps = {{1, 0, 3}, {1, 0, 3}, {1, 1, 6}, {1, 1, 6}, {1, 1, 6}, {1, 2, 9},
                                   {2, 2, 9}, {1, 3, 12}, {3, 4, 15}};
  int total = 0;
  for (const Step& s : steps) {
    total += s.weight;
    worm()->Eat(nullptr, s.weight);
    FinishGrowing();
    EXPECT_EQ(Grown(), s.grownAfter) << "at a total of " << total;
    EXPECT_EQ(worm()->NextGrowFoodAmount(), s.nextThreshold) << "at a total of " << total;
  }
  EXPECT_EQ(worm()->Food(), total);
}

TEST_F(WormControllerTest, AHeavyLeafEarnsOneSegmentAtOnceAndTheNextItemTheSecond) {
  // Seven points pass both 3 and 6, but one call earns one segment at most. The second is not
  // queued either: it comes with the next item, when the total of 8 is compared with the threshold
  // of 6, which then moves to 9.
  worm()->Eat(nullptr, 7);
  FinishGrowing();
  EXPECT_EQ(Grown(), 1);
  EXPECT_EQ(worm()->BonesWaitingToGrow(), 0);
  worm()->Eat(nullptr, 1);
  FinishGrowing();
  EXPECT_EQ(Grown(), 2);
  EXPECT_EQ(worm()->NextGrowFoodAmount(), 9);
}

TEST_F(WormControllerTest, PickedUpGemsNeverGrowTheWormEatenGemsDo) {
  int gemEvents = 0;
  worm()->GemsReachedAddListener([&] { ++gemEvents; });
  worm()->AddGems(10);
  FinishGrowing();
  EXPECT_EQ(Grown(), 0);
  EXPECT_EQ(worm()->FoodEatenThisLevel(), 0);
  // An eaten gem of value 3 adds three gems, three points toward growth and one item to the food
  // count. The gem event comes once per call, not once per gem, hence two events for 13 gems.
  worm()->EatGem(nullptr, 3);
  FinishGrowing();
  EXPECT_EQ(Grown(), 1);
  EXPECT_EQ(worm()->Gems(), 13);
  EXPECT_EQ(worm()->FoodEatenThisLevel(), 1);
  EXPECT_EQ(gemEvents, 2);
}

TEST_F(WormControllerTest, SegmentsEarnedWhileGrowingQueueUp) {
  worm()->Eat(nullptr, 3);
  ASSERT_TRUE(body()->IsGrowing());
  worm()->Eat(nullptr, 3);
  worm()->Eat(nullptr, 3);
  // The first segment joins the chain as soon as its growth starts, so it is counted here while
  // the two later ones wait.
  EXPECT_EQ(Grown(), 1);
  EXPECT_EQ(worm()->BonesWaitingToGrow(), 2);
  // They grow one after another, never two at once.
  for (int i = 0; i < 200 && (body()->IsGrowing() || worm()->BonesWaitingToGrow() > 0); ++i) {
    // Compared frame by frame, because the final count of three would not show two bones arriving
    // together.
    const int before = Grown();
    Step();
    EXPECT_LE(Grown() - before, 1);
  }
  EXPECT_EQ(Grown(), 3);
  EXPECT_EQ(worm()->BonesWaitingToGrow(), 0);
}

TEST_F(WormControllerTest, EatingDestroysTheFoodAndCountsIt) {
  engine::GameObject* leaf = scene.CreateGameObject("Leaf");
  int eaten = 0;
  worm()->FoodEatenAddListener([&] { ++eaten; });
  worm()->Eat(leaf, 1);
  EXPECT_EQ(eaten, 1);
  EXPECT_EQ(worm()->FoodEatenThisLevel(), 1);
  // The whole list is compared, so a leaf must give exactly one pulse.
  EXPECT_EQ(Vibration::Pulses(), (std::vector<long>{30}));
  EXPECT_EQ(audio->PlayedKeys().back(), "eat_leaf");
  // The leaf is looked up after a frame, because a destroyed object may stay in the scene until
  // the frame ends.
  Step();
  EXPECT_EQ(scene.Find("Leaf"), nullptr);
}

TEST_F(WormControllerTest, DeathByObstacleAndByDrowning) {
  struct Case {
    bool drown;
    std::vector<long> pulses;
    int drownEvents;
  };
  // Both deaths raise the died event. The obstacle gives one pulse of 400 and no drown event;
  // drowning raises the drown event too and gives no pulse.
  for (const Case& c : {Case{false, {400}, 0}, Case{true, {}, 1}}) {
    SCOPED_TRACE(c.drown ? "drown" : "obstacle");
    manager->ResetGame(false);
    manager->RestartGame();
    StepSeconds(1.4f);
    // Pulses of the restart or of the case before must not reach the comparison below.
    Vibration::ClearPulses();
    int died = 0, drowned = 0;
    worm()->WormDiedAddListener([&] { ++died; });
    worm()->WormDrownAddListener([&] { ++drowned; });
    worm()->Die(c.drown);
    EXPECT_TRUE(worm()->IsDead());
    EXPECT_EQ(manager->CurrentGameState(), GS::PostGame);
    EXPECT_EQ(died, 1);
    EXPECT_EQ(drowned, c.drownEvents);
    EXPECT_EQ(Vibration::Pulses(), c.pulses);
    EXPECT_FALSE(movement()->enabled());  // no steering in PostGame
    worm()->Die(c.drown);                 // a dead worm dies once
    EXPECT_EQ(died, 1);
  }
}

TEST_F(WormControllerTest, DieDuringTheImmortalityAfterAReviveDoesNothing) {
  worm()->Die(false);
  int revived = 0;
  worm()->WormRevivedAddListener([&] { ++revived; });
  worm()->Revive();
  worm()->Revive();  // alive: nothing more
  EXPECT_EQ(revived, 1);
  EXPECT_EQ(manager->CurrentGameState(), GS::Game);
  EXPECT_FLOAT_EQ(worm()->ImmortalityDelay(), 3.0f);
  // The grace after a revive is 3.0 seconds: at 2.9 a death is still refused, and at 3.1 it is
  // accepted.
  StepSeconds(2.9f);
  worm()->Die(false);
  EXPECT_FALSE(worm()->IsDead());
  StepSeconds(0.2f);
  worm()->Die(false);
  EXPECT_TRUE(worm()->IsDead());
}

TEST_F(WormControllerTest, TutorialDeathIgnoresImmortalityAndRaisesNoDeathEvent) {
  int died = 0;
  worm()->WormDiedAddListener([&] { ++died; });
  // Under this immortality Die would do nothing, so the death below shows that TutorialDeath does
  // not ask for it.
  worm()->MakeWormImmortal(10.0f);
  worm()->TutorialDeath();
  EXPECT_TRUE(worm()->IsDead());
  // Listeners of the died event hear nothing, although the game moves to PostGame and the 400
  // pulse is given as for an obstacle.
  EXPECT_EQ(died, 0);
  EXPECT_EQ(manager->CurrentGameState(), GS::PostGame);
  EXPECT_TRUE(gameOverScreen->IsTutorial());
  EXPECT_EQ(Vibration::Pulses().back(), 400);
}

TEST_F(WormControllerTest, CutsAreRefusedWhileDeadOrImmortal) {
  SpringBone* tailBone = body()->SpringBones().back();
  worm()->MakeWormImmortal(1.0f);
  EXPECT_FALSE(worm()->Cut(tailBone, tailBone->transform().position()));
  EXPECT_EQ(worm()->TailCutsThisLevel(), 0);
  // Ends the immortality early; the next call would otherwise be refused as well.
  worm()->DiscardImmortality();
  // A bone that is not in the chain cuts nothing, but counts.
  EXPECT_TRUE(worm()->Cut(nullptr, glm::vec3(0.0f)));
  EXPECT_EQ(worm()->TailCutsThisLevel(), 1);
  EXPECT_EQ(BoneCount(), baseBones);
  EXPECT_EQ(Vibration::Pulses().back(), 150);
  worm()->Die(false);
  EXPECT_FALSE(worm()->Cut(tailBone, glm::vec3(0.0f)));
  // A refused cut is not counted, so the number stays at the one accepted above.
  EXPECT_EQ(worm()->TailCutsThisLevel(), 1);
}

TEST_F(WormControllerTest, ImmortalityShowsTheOverlayAndFadesItOut) {
  manager->ResetGame(false);
  engine::GameObject* overlay = nullptr;
  // This builder runs inside SpawnNewWorm, and only then does the local overlay pointer get its
  // value. The overlay starts inactive, so whatever shows it later is the controller.
  manager->wormTemplate = {"Worm", [&overlay](engine::GameObject& root) {
                             root.AddComponent<SpringManager>();
                             root.AddComponent<WormMeshGenerator>();
                             root.AddComponent<WormMovement>();
                             overlay = root.scene().CreateGameObject("Overlay", &root.transform());
                             auto* glow = overlay->AddComponent<engine::SpriteRenderer>();
                             glow->SetMaterial(engine::Material::Create("Glow"));
                             overlay->SetActive(false);
                             root.AddComponent<WormController>()->immortalityMesh = overlay;
                           }};
  manager->SpawnNewWorm();
  Step();
  auto material = overlay->GetComponent<engine::SpriteRenderer>()->material();

  worm()->Grow();  // a grace period is not shown
  EXPECT_GT(worm()->ImmortalityDelay(), 0.0f);
  EXPECT_FALSE(overlay->activeSelf());

  worm()->MakeWormImmortal(1.0f);
  EXPECT_TRUE(overlay->activeSelf());
  EXPECT_FLOAT_EQ(material->color.a, 1.0f);
  // The immortality ends at 1.0, so this looks 0.1 seconds into the fade. At 1.5 the overlay must
  // be hidden, which puts the end of a fade within half a second.
  StepSeconds(1.1f);
  EXPECT_LE(worm()->ImmortalityDelay(), 0.0f);
  EXPECT_TRUE(overlay->activeSelf());  // fading
  EXPECT_LT(material->color.a, 1.0f);
  StepSeconds(0.4f);
  EXPECT_FALSE(overlay->activeSelf());

  // A new immortality during a fade-out is not hidden by the old fade.
  worm()->MakeWormImmortal(0.1f);
  // The short immortality has run out and its fade is under way when the next one starts.
  StepSeconds(0.2f);
  worm()->MakeWormImmortal(2.0f);
  // This is 0.6 seconds after the short immortality ended, past the half second in which the first
  // fade was over, so an old fade still running would have hidden the overlay by now.
  StepSeconds(0.5f);
  EXPECT_TRUE(overlay->activeSelf());
  EXPECT_FLOAT_EQ(material->color.a, 1.0f);
}

TEST_F(WormControllerTest, SlimeSlowsAndLevelEndDiscardsIt) {
  worm()->Slow(0.75f);
  EXPECT_TRUE(worm()->IsOnSlime());
  EXPECT_FLOAT_EQ(movement()->SpeedModifierBase(), 0.75f);
  manager->SetCurrentLevel(2);
  EXPECT_FALSE(worm()->IsOnSlime());
  EXPECT_FLOAT_EQ(movement()->SpeedModifierBase(), 1.0f);
}

TEST_F(WormControllerTest, DiscardSlowDuringABoostLeavesTheNormalSpeed) {
  worm()->TriggerFastAndFrantic(5.0f, 1.5f);
  worm()->Slow(0.75f);
  // Discarding the slime sets the base modifier to 1.0, not back to the boost's 1.5, even though
  // the boost's five seconds are not over.
  worm()->DiscardSlow();
  EXPECT_FLOAT_EQ(movement()->SpeedModifierBase(), 1.0f);
}

TEST_F(WormControllerTest, ABoostOutlastingTheLevelEndsThereAndFinishesAgainLater) {
  int finished = 0, changes = 0;
  worm()->OnFastAndFranticFinishedAddListener([&] { ++finished; });
  worm()->OnFastAndFranticDurationChangedAddListener([&] { ++changes; });
  worm()->TriggerFastAndFrantic(2.0f, 1.5f);
  EXPECT_FLOAT_EQ(movement()->SpeedModifierBase(), 1.5f);
  // A boost also makes the worm immortal for its own length.
  EXPECT_FLOAT_EQ(worm()->ImmortalityDelay(), 2.0f);
  EXPECT_FLOAT_EQ(worm()->FastAndFranticCurrentDurationPercents(), 1.0f);
  StepSeconds(1.0f);
  EXPECT_GT(changes, 10);
  EXPECT_LT(worm()->FastAndFranticCurrentDurationPercents(), 1.0f);
  EXPECT_GT(worm()->FastAndFranticCurrentDurationPercents(), 0.0f);

  manager->SetCurrentLevel(2);
  EXPECT_EQ(finished, 1);
  EXPECT_FLOAT_EQ(movement()->SpeedModifierBase(), 1.0f);
  EXPECT_LE(worm()->ImmortalityDelay(), 0.0f);
  manager->SetCurrentLevel(3);  // unsubscribed: the next level end does not finish it again
  EXPECT_EQ(finished, 1);
  // Together with the second above this makes 2.1, just past the boost's 2.0. The level end
  // restores speed and immortality but leaves the countdown running, so listeners must cope with
  // two finishes from one boost.
  StepSeconds(1.1f);
  EXPECT_EQ(finished, 2);  // the countdown still ran out
  EXPECT_FLOAT_EQ(worm()->FastAndFranticCurrentDuration(), 0.0f);
}

TEST_F(WormControllerTest, EggPickUpIsResetOnceAtTheLevelEnd) {
  worm()->EggPickedUp();
  EXPECT_TRUE(worm()->PickedUpObject());
  manager->SetCurrentLevel(2);
  EXPECT_FALSE(worm()->PickedUpObject());
  worm()->EggPickedUp();
  worm()->EggPickedUp();  // two subscriptions, both gone after one level end
  manager->SetCurrentLevel(3);
  EXPECT_FALSE(worm()->PickedUpObject());
}

TEST_F(WormControllerTest, ChestsAreCarriedAndCleared) {
  int changes = 0;
  worm()->ChangedChestsAddListener([&] { ++changes; });
  worm()->AddChest(ScaleChestRarity::Gold);
  worm()->AddChest(ScaleChestRarity::Wood);
  EXPECT_EQ(worm()->Chests(), (std::vector<ScaleChestRarity>{ScaleChestRarity::Gold, ScaleChestRarity::Wood}));
  worm()->ClearChests();
  EXPECT_TRUE(worm()->Chests().empty());
  // Two chests added and one clearing, each raising the event once.
  EXPECT_EQ(changes, 3);
}

TEST_F(WormControllerTest, IceAndWindAreExclusiveModifiers) {
  std::vector<std::string> log;
  worm()->WindAppliedAddListener([&](WindDirection d) { log.push_back("wind:" + std::to_string(static_cast<int>(d))); });
  worm()->WindRemovedAddListener([&] { log.push_back("removed"); });
  worm()->ApplyWind(WindDirection::Left);
  EXPECT_TRUE(movement()->Wind());
  EXPECT_EQ(audio->PlayedKeys().back(), "wind");
  worm()->ApplyIce();
  EXPECT_TRUE(movement()->IsOnIce());
  EXPECT_FALSE(movement()->Wind());
  EXPECT_FLOAT_EQ(movement()->TurningModifier(), 0.7f);
  worm()->ApplyWind(WindDirection::Down);
  EXPECT_FALSE(movement()->IsOnIce());
  EXPECT_FLOAT_EQ(movement()->TurningModifier(), 1.4f);
  worm()->ResetMovementModificators();
  EXPECT_FALSE(movement()->Wind());
  // Left logs 2, the ice takes that wind away, Down logs 1 and the reset removes it. Ice has no
  // entry of its own in this log.
  EXPECT_EQ(log, (std::vector<std::string>{"wind:2", "removed", "wind:1", "removed"}));
}

TEST_F(WormControllerTest, WindVectors) {
  EXPECT_EQ(WindDirectionExctentions::GetWindVector(WindDirection::Down), glm::vec2(0.0f, -1.0f));
  EXPECT_EQ(WindDirectionExctentions::GetWindVector(WindDirection::Left), glm::vec2(-1.0f, 0.0f));
  EXPECT_EQ(WindDirectionExctentions::GetWindVector(WindDirection::Right), glm::vec2(1.0f, 0.0f));
  EXPECT_EQ(WindDirectionExctentions::GetWindVector(WindDirection::None), glm::vec2(0.0f));
  // A value outside the named directions gives the zero vector, just as None does.
  EXPECT_EQ(WindDirectionExctentions::GetWindVector(static_cast<WindDirection>(7)), glm::vec2(0.0f));
}

TEST_F(WormControllerTest, PushIsOneDampedStepTowardTheDirection) {
  const glm::vec3 before = WormPosition();
  worm()->Push({1.0f, 0.0f, 0.0f});
  const float dt = engine::Time::deltaTime();
  // These are the terms of a critically damped move with a smooth time of 10, starting at rest one
  // unit from its target; (1 + x) * decay is the distance left after the step. With a dt of 0.02,
  // x is 0.004 and the worm moves only about 0.0000077.
  const float omega = 2.0f / 10.0f, x = omega * dt;
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  EXPECT_NEAR(WormPosition().x - before.x, 1.0f - (1.0f + x) * decay, 1e-6f);
  EXPECT_GT(WormPosition().x, before.x);
}

TEST_F(WormControllerTest, MovementFollowsTheGameState) {
  struct Case {
    GS state;
    bool firstLaunch;
    bool enabled;
  };
  // Movement is on in Game, and in PreGame only at a first launch. The Shop row has the first
  // launch set and must still be off, so that flag alone does not enable it.
  for (Case c : {Case{GS::Game, false, true}, Case{GS::PreGame, true, true}, Case{GS::PreGame, false, false},
                 Case{GS::Paused, false, false}, Case{GS::SafeSpot, false, false}, Case{GS::PostGame, false, false},
                 Case{GS::TailScale, false, false}, Case{GS::Shop, true, false}}) {
    // The first-launch flag has to be right before the state is set, as the movement is switched
    // by the state change. A flag left by an earlier case is cleared with StartGame.
    if (c.firstLaunch) manager->ResetGame(true);
    else if (manager->FirstLaunch()) manager->StartGame();
    manager->SetGameState(c.state);
    EXPECT_EQ(movement()->enabled(), c.enabled) << static_cast<int>(c.state) << " first launch " << c.firstLaunch;
  }
}

}  // namespace
}  // namespace quimbly::test
