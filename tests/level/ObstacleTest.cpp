// What each obstacle does to the worm, with the worm's real bone colliders and tags: the body
// ("Player") is the head and the first nodesCount segments, the tail ("WormBone") what grew since.
#include <string>
#include <vector>

#include "layout/AnimationEventHelper.h"
#include "layout/TriggerAreaAnimation.h"
#include "level/LevelFixture.h"
#include "level/Obstacle_Alert.h"
#include "level/Obstacle_Boer.h"
#include "level/Obstacle_Cut.h"
#include "level/Obstacle_Deadly.h"
#include "level/Obstacle_Drown.h"
#include "level/Obstacle_Food.h"
#include "level/Obstacle_Gem.h"
#include "level/Obstacle_Push.h"
#include "level/Obstacle_Slow.h"
#include "level/Obstacle_Tutorial.h"
#include "level/Pipe.h"
#include "level/ReliefEvents.h"
#include "level/Shovel.h"
#include "platform/anim/Animator.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/render/SpriteRenderer.h"

namespace quimbly::test {
namespace {

// Fixture for obstacle tests on a launched game with a running worm. Tests place an obstacle far
// from the worm and mostly call its trigger handlers by hand with the worm's own bone colliders,
// so the test and not the physics decides who touches it, in which order and at which step. A step
// is 0.02 s, which is how step counts below turn into seconds. Bone 0 is the head, bones 2 and 3
// stand for the body, and bones 6 and up for the tail.
class ObstacleTest : public LevelTest {
 protected:
  // Launch has to come before StartRun, which needs a world with a worm in it. Tests that do not
  // grow the tail still index bones 2 and 3, so a shorter worm ends the set-up with a fatal
  // failure, and gtest then skips the test body.
  void SetUp() override {
    Launch();
    StartRun();  // the worm has crawled in and can be steered
    ASSERT_GE(BoneCount(), 6);
  }

  // One obstacle as a module map would place it, on its own.
  engine::GameObject* Place(const std::string& className, glm::vec2 position, glm::vec2 size = {1.0f, 1.0f},
                            std::vector<std::pair<std::string, PropertyValue>> properties = {}) {
    // Built inactive and then switched on, as a module's objects are.
    engine::GameObject* object = scene.CreateGameObject(className);
    // While the object is inactive, build can add its components and apply the properties;
    // activation comes last, so the obstacle first goes live fully configured.
    object->SetActive(false);
    object->transform().SetPosition({position, 0.0f});
    const ObstacleClass* cls = ObstacleRegistry::Instance().Find(className);
    // A gtest ASSERT cannot be used in a function that returns a value, so an unknown class name
    // is recorded as a failure and the caller still gets a bare, active object without obstacle
    // components.
    EXPECT_NE(cls, nullptr) << className;
    if (cls) cls->build(*object, Obj(className, position, size, std::move(properties)));
    object->SetActive(true);
    return object;
  }
  // Returns the obstacle's component of type T. The lookup includes children, because some
  // obstacles keep their component on a child of the placed object; callers needing the outer
  // object, as for a moving blade, use Place instead.
  template <class T>
  T* PlaceObstacle(const std::string& className, std::vector<std::pair<std::string, PropertyValue>> properties = {},
                   glm::vec2 size = {1.0f, 1.0f}) {
    // At x = 200 the obstacle is out of the worm's reach, so no physics contact adds to the
    // handler calls a test makes. Two obstacles placed this way share one position, which does not
    // matter while the contacts are simulated.
    engine::GameObject* object = Place(className, {200.0f, 0.0f}, size, std::move(properties));
    return object->GetComponentInChildren<T>();
  }

  // Grows the tail to `bones` bones (tags "WormBone" past nodesCount) and waits out the grace.
  void GrowTo(int bones) {
    while (BoneCount() < bones) body()->AddNewWormNode(true, false);
    while (worm()->IsImmortal()) Step();  // every new segment gives a moment of grace
  }
  // Gives a reference because the trigger handlers take one. The index counts from the head, so a
  // test has to grow the worm to at least index + 1 bones first: Bone(9) needs GrowTo(10).
  engine::Collider2D& Bone(int index) {
    engine::Collider2D* c = BoneCollider(index);
    EXPECT_NE(c, nullptr) << "bone " << index;
    return *c;
  }
  bool Dead() const { return worm()->IsDead(); }
};

// ---- Decorations the worm touches ----

// Placed over the worm's head, as a module would have it where the worm digs: the real colliders
// wake a crystal's glint once, and make reeds lean while the worm digs through them and rest when
// it stops or has gone.
TEST_F(ObstacleTest, DecorationsAnswerTheRealWormsTouch) {
  // Converting to vec2 drops the z coordinate. Both decorations are centred on the head, so they
  // overlap it from the first physics step without any handler being called by hand.
  const glm::vec2 head(worm()->transform().position());
  engine::GameObject* crystal = Place("GlintingDecoration", head, {1.0f, 1.0f}, {{"sprite", std::string("art/level/deco_crystal.svg")}});
  engine::GameObject* reed = Place("SwayingDecoration", head, {1.0f, 2.0f}, {{"sprite", std::string("art/level/deco_reed.svg")}});
  engine::Transform* glintTransform = crystal->transform().Find("Glint");
  ASSERT_NE(glintTransform, nullptr);
  engine::GameObject& glint = glintTransform->gameObject();
  EXPECT_FALSE(glint.activeSelf()) << "dark until touched";
  auto* sway = reed->GetComponent<TriggerAreaAnimation>();
  auto* animator = reed->GetComponent<engine::Animator>();
  ASSERT_TRUE(sway && animator);

  Step(2);
  EXPECT_TRUE(glint.activeSelf()) << "the worm's touch lights it";
  // The scale is compared with that of the following step for inequality, so the check holds
  // whether the pulse is growing or shrinking at that moment.
  const float scale = glint.transform().localScale().x;
  Step();
  EXPECT_NE(glint.transform().localScale().x, scale) << "and it pulses";
  // The reeds already count the worm as inside, yet rest: being touched is not enough to sway
  // them, the worm has to move as well.
  EXPECT_GT(sway->TriggersEntered(), 0);
  EXPECT_TRUE(animator->GetBool("Rest")) << "a worm that does not move leaves the reeds at rest";

  // Digging on through them: the reeds lean, straighten, lean...
  TouchDown(worm()->transform().position() + glm::vec3(0.0f, 6.0f, 0.0f));
  bool leaned = false, rested = false;
  // At most 60 steps, or 1.2 s, which leaves room for a lean and a straightening at half-second
  // intervals. The loop also ends when the reeds' count reaches zero, since they then rest for
  // another reason than the one tested.
  for (int i = 0; i < 60 && sway->TriggersEntered() > 0; ++i) {
    // The finger is moved again at each step to stay 6 units ahead of the worm, so the worm does
    // not reach its target and stop halfway through the reeds.
    TouchMove(worm()->transform().position() + glm::vec3(0.0f, 6.0f, 0.0f));
    Step();
    // Steps in which the worm stands still are left out, because reeds also rest then and that
    // would pass for the periodic straightening.
    if (worm()->GetWormMovement()->IsMoving()) {
      leaned = leaned || animator->GetBool("Sway");
      // Rest counts only after a lean has been seen; otherwise the resting state from before the
      // dig would satisfy the check at once.
      rested = rested || (leaned && animator->GetBool("Rest"));
    }
  }
  EXPECT_TRUE(leaned);
  EXPECT_TRUE(rested) << "every half second it straightens";
  TouchUp();
  // Once the worm has gone past (or is moved off), the reeds rest and the crystal stays lit.
  reed->transform().SetPosition({200.0f, 0.0f, 0.0f});
  crystal->transform().SetPosition({200.0f, 0.0f, 0.0f});
  // Moving the decorations is enough to end the contact: the physics reports the exits during
  // these steps, which brings the reeds' count back to zero.
  Step(2);
  EXPECT_EQ(sway->TriggersEntered(), 0);
  EXPECT_TRUE(animator->GetBool("Rest"));
  EXPECT_FALSE(animator->GetBool("Sway"));
  EXPECT_TRUE(glint.activeSelf());
}

// ---- Leaves and gems ----

TEST_F(ObstacleTest, ALeafIsEatenOnceByTheBodyAndIgnoredByTheTail) {
  // Eight bones make bone 7 the last tail segment, which is offered to the leaf before the head so
  // that a wrong bite would show as food.
  GrowTo(8);
  auto* leaf = PlaceObstacle<Obstacle_Food>("Obstacle_Food", {{"pointsWeight", 2}});
  leaf->OnTriggerEnter2D(Bone(7));  // the tail does not eat
  EXPECT_EQ(worm()->Food(), 0);
  leaf->OnTriggerEnter2D(Bone(0));
  // The eaten leaf is removed in a later step, so its object still exists and can receive this
  // second contact. The leaf must remember that it was eaten: with weight 2, food stays at 2 and
  // does not become 4.
  leaf->OnTriggerEnter2D(Bone(2));  // a second body collider in the same step
  EXPECT_EQ(worm()->Food(), 2);
  // This counter goes up by one per leaf, whatever its weight, while Food adds the weight.
  EXPECT_EQ(worm()->FoodEatenThisLevel(), 1);
  engine::Handle<engine::GameObject> leafObject(&leaf->gameObject());
  ASSERT_NE(scene.Find("LeafCollected"), nullptr) << "the pick-up effect plays";
  Step();
  EXPECT_FALSE(leafObject);
  // With the step before it this makes 0.42 s, past the effect's lifetime.
  StepSeconds(0.4f);
  EXPECT_EQ(scene.Find("LeafCollected"), nullptr) << "the effect goes after 0.3 s";
}

TEST_F(ObstacleTest, ALeafOfAGemLevelIsCollectedAsGemsWithItsWeight) {
  auto* leaf = PlaceObstacle<Obstacle_Food>("Obstacle_Food", {{"pointsWeight", 2}});
  engine::SpritePtr leafPicture = leaf->spriteRenderer->sprite;
  // The swap changes the picture and what the leaf pays out, but it remains a leaf: its weight of
  // 2 becomes 2 gems instead of 2 food, and it still counts as eaten this level, which a real gem
  // does not.
  leaf->SwapToGem();
  EXPECT_NE(leaf->spriteRenderer->sprite, leafPicture);
  EXPECT_EQ(leaf->spriteRenderer->sprite->assetPath(), "art/level/gem.svg");
  leaf->OnTriggerEnter2D(Bone(0));
  EXPECT_EQ(worm()->Gems(), 2);
  EXPECT_EQ(worm()->Food(), 0);
  EXPECT_EQ(worm()->FoodEatenThisLevel(), 1);
  EXPECT_NE(scene.Find("LeafCollected"), nullptr) << "the particles still play";
}

TEST_F(ObstacleTest, AGemAddsItsGemsAndDisappears) {
  auto* gem = PlaceObstacle<Obstacle_Gem>("Obstacle_Gem", {{"pointsWeight", 3}});
  engine::Handle<engine::GameObject> gemObject(&gem->gameObject());
  gem->OnTriggerEnter2D(Bone(0));
  EXPECT_EQ(worm()->Gems(), 3);
  // Gems from a gem obstacle stay out of the eaten-leaf count, so anything that relies on that
  // count sees leaves only.
  EXPECT_EQ(worm()->FoodEatenThisLevel(), 0);
  Step();
  EXPECT_FALSE(gemObject);
}

// ---- Cutting tools ----

TEST_F(ObstacleTest, ASpadeCutsOnceAtTheListedSegmentNearestTheHeadAfterTheLastEntry) {
  GrowTo(10);
  auto* spade = PlaceObstacle<Obstacle_Cut>("Shovel");
  ASSERT_NE(spade, nullptr);
  // Depths 9, 7 and 8 (bone k sits k + 1 below the worm's root).
  spade->OnTriggerEnter2D(Bone(8));
  Step(3);
  spade->OnTriggerEnter2D(Bone(6));
  Step(3);
  spade->OnTriggerEnter2D(Bone(7));
  // The entries come at 0, 0.06 and 0.12 s, so by now 0.26 s have passed since the first and 0.20
  // s since the second. No cut yet means that each entry restarts the delay; it runs out on the
  // next step, 0.16 s after the last entry.
  Step(7);  // 0.14 s after the last entry
  EXPECT_EQ(worm()->TailCutsThisLevel(), 0);
  EXPECT_TRUE(spade->CutPending());
  Step(1);
  EXPECT_EQ(worm()->TailCutsThisLevel(), 1);
  EXPECT_TRUE(spade->MadeACut());
  // The listed depths were 9, 7 and 8; the smallest, 7, is bone 6, although bone 7 came in last.
  // After the cut the list is emptied, so no old segment can lead to another one.
  EXPECT_TRUE(spade->CollidedBones().empty());
  Step();
  EXPECT_EQ(BoneCount(), 6) << "cut at bone 6: bones 0-5 remain";
}

TEST_F(ObstacleTest, ASegmentLeavingBeforeTheDelayIsCutAtItsExit) {
  GrowTo(9);
  auto* spade = PlaceObstacle<Obstacle_Cut>("Shovel");
  spade->OnTriggerEnter2D(Bone(7));
  // Two steps are 0.04 s, well inside the delay, so the cut checked below can only come from the
  // exit handler, which makes it at once without waiting for a step.
  Step(2);
  spade->OnTriggerExit2D(Bone(7));
  EXPECT_EQ(worm()->TailCutsThisLevel(), 1);
  EXPECT_FALSE(spade->CutPending());
  // Longer than the delay: a timer that the exit had left running would make its second cut in
  // this time.
  StepSeconds(0.3f);
  EXPECT_EQ(worm()->TailCutsThisLevel(), 1);
}

TEST_F(ObstacleTest, AnExitBehindAListedSegmentNearerTheHeadWaitsForTheTimer) {
  GrowTo(10);
  auto* spade = PlaceObstacle<Obstacle_Cut>("Shovel");
  spade->OnTriggerEnter2D(Bone(6));
  spade->OnTriggerEnter2D(Bone(8));
  // Cutting at bone 8 here would leave bones 6 and 7 on the worm although the blade is still in
  // bone 6. The exit therefore does nothing, and the timer later cuts at bone 6, leaving bones 0
  // to 5.
  spade->OnTriggerExit2D(Bone(8));
  EXPECT_EQ(worm()->TailCutsThisLevel(), 0);
  EXPECT_TRUE(spade->CutPending());
  StepSeconds(0.2f);
  EXPECT_EQ(worm()->TailCutsThisLevel(), 1);
  EXPECT_EQ(BoneCount(), 6);
}

TEST_F(ObstacleTest, TheHeadTouchingAScytheCancelsThePendingCutAndKills) {
  GrowTo(9);
  auto* scythe = PlaceObstacle<Obstacle_Cut>("Scythe");
  scythe->OnTriggerEnter2D(Bone(7));
  // The tail segment comes first so that a cut is pending when the head arrives. Death takes
  // precedence: the pending cut is dropped within the same call, and the game state has changed
  // before any step runs.
  scythe->OnTriggerEnter2D(Bone(0));
  EXPECT_FALSE(scythe->CutPending());
  EXPECT_TRUE(Dead());
  EXPECT_EQ(manager->CurrentGameState(), GameState::PostGame);
  StepSeconds(0.3f);
  EXPECT_EQ(worm()->TailCutsThisLevel(), 0);
}

TEST_F(ObstacleTest, DuringImmortalityNeitherTheCutNorTheDeathHappensAndTheToolStaysArmed) {
  GrowTo(9);
  auto* scythe = PlaceObstacle<Obstacle_Cut>("Scythe");
  worm()->MakeWormImmortal(1.0f);
  scythe->OnTriggerEnter2D(Bone(7));
  scythe->OnTriggerEnter2D(Bone(2));  // a body segment
  // The cut delay runs out within these 0.3 s while the worm is immortal for 1 s, so the timer
  // does fire and its cut is refused.
  StepSeconds(0.3f);
  EXPECT_FALSE(Dead());
  EXPECT_EQ(worm()->TailCutsThisLevel(), 0);
  scythe->OnTriggerExit2D(Bone(7));  // refused: still armed
  EXPECT_FALSE(scythe->MadeACut());
  // Brings the total to 1.3 s, past the 1 s of immortality. The refused attempts have not used up
  // the tool's single cut, so the next tail contact cuts normally.
  StepSeconds(1.0f);
  scythe->OnTriggerEnter2D(Bone(8));
  StepSeconds(0.2f);
  EXPECT_TRUE(scythe->MadeACut());
  EXPECT_EQ(worm()->TailCutsThisLevel(), 1);
}

TEST_F(ObstacleTest, AfterOneCutATooNeverCutsAgainButStillKills) {
  GrowTo(10);
  // With seekForHighestBone off there is no list and no delay; the first tail segment to enter is
  // cut inside the handler. Cutting at bone 9, the last of ten, leaves bones 6 and 3 in place for
  // the contacts that follow.
  auto* spade = PlaceObstacle<Obstacle_Cut>("Shovel", {{"seekForHighestBone", false}});
  spade->OnTriggerEnter2D(Bone(9));  // cuts at once without seeking
  EXPECT_EQ(worm()->TailCutsThisLevel(), 1);
  StepSeconds(0.2f);
  // Entry and exit are both tried because either can lead to a cut. The wait after them also
  // covers a delayed one.
  spade->OnTriggerEnter2D(Bone(6));
  spade->OnTriggerExit2D(Bone(6));
  StepSeconds(0.2f);
  EXPECT_EQ(worm()->TailCutsThisLevel(), 1);
  spade->OnTriggerEnter2D(Bone(3));
  EXPECT_TRUE(Dead());
}

TEST_F(ObstacleTest, CuttingToolsStopTheirAnimationWhilePausedOrInTheShop) {
  auto* spade = PlaceObstacle<Obstacle_Cut>("Shovel");
  engine::Animator* animator = spade->animator.Get();
  ASSERT_NE(animator, nullptr);
  // Running and stopped states are mixed so that a stop has to be undone: Game follows Paused, and
  // SafeSpot follows Shop. After the run has ended, in PostGame, the tools keep moving.
  const struct {
    GameState state;
    float speed;
  } cases[] = {{GameState::Paused, 0.0f}, {GameState::Game, 1.0f}, {GameState::Shop, 0.0f},
               {GameState::SafeSpot, 1.0f}, {GameState::PostGame, 1.0f}};
  for (const auto& c : cases) {
    manager->SetGameState(c.state);
    // No step separates the state change from this check, so the tool has to react to the change
    // itself and not in its next update.
    EXPECT_EQ(animator->speed, c.speed) << static_cast<int>(c.state);
  }
}

TEST_F(ObstacleTest, SpadesOfOneModuleSwingOutOfStep) {
  auto* a = PlaceObstacle<Shovel>("Shovel");
  auto* b = PlaceObstacle<Shovel>("Shovel");
  // Both animators advance over the same step, so two identical spades would show equal times
  // unless Shovel gives them different phases.
  Step();
  const float ta = a->gameObject().GetComponent<engine::Animator>()->GetCurrentAnimatorStateInfo(0).normalizedTime;
  const float tb = b->gameObject().GetComponent<engine::Animator>()->GetCurrentAnimatorStateInfo(0).normalizedTime;
  EXPECT_NE(ta, tb);
}

TEST_F(ObstacleTest, AFlyingBladeFliesDownAnnouncedByASignAndWaitsWhileTheRunIsNotPlayed) {
  engine::GameObject* holder = Place("Obstacle_Alert", {0.0f, 40.0f});
  // The blade component sits below the placed object, but the holder is what moves, so all
  // positions are read from the holder.
  auto* blade = holder->GetComponentInChildren<Obstacle_Alert>();
  ASSERT_NE(blade, nullptr);
  // Kept as a handle, not a pointer, so that the last check can ask whether the sign still exists
  // after the blade is gone.
  engine::Handle<engine::GameObject> sign = blade->correlatingAlertSign;
  ASSERT_TRUE(sign) << "the HUD shows where it comes from";
  Step(10);
  // Ten steps of 0.02 s make 0.2 s, so the blade should have come down from 40 by 0.2 times its
  // speed.
  EXPECT_NEAR(holder->transform().position().y, 40.0f - 10 * 0.02f * Obstacle_Alert::MOVING_SPEED, 1e-3f);
  manager->PauseGame();
  const float paused = holder->transform().position().y;
  Step(10);
  // Exact equality is meant: a waiting blade may not creep even by a rounding error.
  EXPECT_EQ(holder->transform().position().y, paused);
  manager->UnpauseGame();
  Step(1);
  EXPECT_LT(holder->transform().position().y, paused);

  // A blade of the next level's first module waits while the worm is parked at the level's end
  // and collects its rewards: it must never reach it there.
  using GS = GameState;
  for (GS state : {GS::SafeSpot, GS::TailScale, GS::PostLevelReward, GS::BonusChest, GS::RateUs, GS::Shop}) {
    manager->SetGameState(state);
    const float frozen = holder->transform().position().y;
    Step(10);
    EXPECT_EQ(holder->transform().position().y, frozen) << "state " << static_cast<int>(state);
  }
  manager->SetGameState(GS::Game);
  const float resumed = holder->transform().position().y;
  Step(1);
  EXPECT_LT(holder->transform().position().y, resumed) << "the run goes on: so does the blade";

  blade->OnTriggerEnter2D(Bone(0));  // it cuts and kills like any tool
  EXPECT_TRUE(Dead());
  // The test destroys just the holder; the sign has to be removed as a consequence, or it would
  // keep announcing a blade that no longer exists.
  scene.Destroy(holder);
  Step();
  EXPECT_FALSE(sign) << "the sign goes with the blade";
}

TEST_F(ObstacleTest, ADrillShowsItsWarningBetweenItsTwoAnimationEvents) {
  engine::GameObject* holder = Place("Obstacle_Boer", {200.0f, 0.0f}, {1.5f, 3.5f});
  auto* drill = holder->GetComponentInChildren<Obstacle_Boer>();
  auto* relay = holder->GetComponentInChildren<AnimationEventHelper>();
  ASSERT_NE(drill, nullptr);
  ASSERT_NE(relay, nullptr);
  engine::GameObject* sign = drill->alertSign.Get();
  ASSERT_NE(sign, nullptr);
  EXPECT_FALSE(sign->activeSelf());
  // The relay's two events are called by hand first, with no step in between, so this part tests
  // the wiring apart from the animation's timing.
  relay->TriggerAnimationEvent();
  EXPECT_TRUE(sign->activeSelf());
  relay->TriggerSecondAnimationEvent();
  EXPECT_FALSE(sign->activeSelf());
  // Its own animation drives the events.
  StepSeconds(0.5f);
  // Half a second in, the first event has fired and the second has not; at 1.5 s the second has
  // fired too. Changing the drill's animation timing can break these two checks.
  EXPECT_TRUE(sign->activeSelf());
  StepSeconds(1.0f);
  EXPECT_FALSE(sign->activeSelf());
}

// ---- Spikes, bumpers, slime, water ----

TEST_F(ObstacleTest, SpikesKillTheBodyAndHoldTheTailAgainstTheWind) {
  GrowTo(9);
  auto* spikes = PlaceObstacle<Obstacle_Deadly>("Obstacle_Deadly");
  worm()->ApplyWind(WindDirection::Right);
  Step(5);
  // The drift has to be seen before the spikes take hold, because a worm that was never moving
  // would make the later standstill meaningless.
  const float drifting = WormPosition().x;
  EXPECT_GT(drifting, 0.0f) << "a worm standing in the wind drifts";

  spikes->OnTriggerEnter2D(Bone(7));
  // Two segments go in so that the hold has to be counted. With a plain flag, the first exit below
  // would already release the worm while bone 7 is still in the spikes.
  spikes->OnTriggerEnter2D(Bone(8));
  EXPECT_FALSE(Dead()) << "the tail only holds";
  Step(5);
  const float held = WormPosition().x;
  Step(5);
  EXPECT_EQ(WormPosition().x, held);
  spikes->OnTriggerExit2D(Bone(8));
  Step(5);
  EXPECT_EQ(WormPosition().x, held) << "one tail segment still inside";
  spikes->OnTriggerExit2D(Bone(7));
  Step(5);
  EXPECT_GT(WormPosition().x, held);

  spikes->OnTriggerEnter2D(Bone(0));
  EXPECT_TRUE(Dead());
}

TEST_F(ObstacleTest, ABumperPushesTheWormTowardTheContactAndHoldsItAgainstTheWind) {
  auto* bumper = PlaceObstacle<Obstacle_Push>("Obstacle_Push", {}, {2.0f, 2.0f});
  const glm::vec3 before = WormPosition();
  engine::Collision2D collision;
  collision.collider = &Bone(0);
  collision.contactCount = 1;
  // The contact lies one unit to the right at the worm's own height, so a push toward it changes x
  // and leaves y alone.
  collision.contacts[0].point = glm::vec2(before) + glm::vec2(1.0f, 0.0f);
  bumper->OnCollisionEnter2D(collision);
  EXPECT_GT(WormPosition().x, before.x);
  EXPECT_NEAR(WormPosition().y, before.y, 1e-5f);

  collision.collider = tailProbeCollider;  // only the body bounces
  const glm::vec3 after = WormPosition();
  bumper->OnCollisionEnter2D(collision);
  EXPECT_EQ(WormPosition(), after);

  bumper->OnTriggerEnter2D(Bone(2));
  bumper->OnTriggerEnter2D(Bone(3));
  // These trigger contacts are counted apart from the collision that pushes, and the count must
  // return to zero once both segments are out.
  EXPECT_EQ(bumper->WormBonesTriggersEntered(), 2);
  bumper->OnTriggerExit2D(Bone(2));
  bumper->OnTriggerExit2D(Bone(3));
  EXPECT_EQ(bumper->WormBonesTriggersEntered(), 0);
}

TEST_F(ObstacleTest, SlimeSlowsUntilTheWormHasLeftEveryOverlappingArea) {
  auto* first = PlaceObstacle<Obstacle_Slow>("Obstacle_Slow", {{"slowModifier", 0.5f}});
  auto* second = PlaceObstacle<Obstacle_Slow>("Obstacle_Slow");
  EXPECT_FLOAT_EQ(second->slowModifier, 0.75f);
  // Each area counts its own body colliders. The first goes 1, 2, 1 and then 0 when bone 2 leaves,
  // while the second holds bone 0; the worm's speed therefore passes from 0.5 to the second area's
  // 0.75 and returns to 1 when that one is empty too.
  first->OnTriggerEnter2D(Bone(0));
  first->OnTriggerEnter2D(Bone(2));
  EXPECT_TRUE(worm()->IsOnSlime());
  EXPECT_FLOAT_EQ(movement()->SpeedModifierBase(), 0.5f);
  first->OnTriggerExit2D(Bone(0));  // 2 -> 1: nothing
  EXPECT_TRUE(worm()->IsOnSlime());
  second->OnTriggerEnter2D(Bone(0));
  // If leaving the first area simply restored full speed, the worm would run at 1.0 while still
  // inside the second.
  first->OnTriggerExit2D(Bone(2));  // out of the first, still in the second
  EXPECT_TRUE(worm()->IsOnSlime());
  EXPECT_FLOAT_EQ(movement()->SpeedModifierBase(), 0.75f);
  first->OnTriggerEnter2D(*tailProbeCollider);
  EXPECT_EQ(first->CollidersEntered(), 0) << "the tail does not count";
  second->OnTriggerExit2D(Bone(0));
  EXPECT_FALSE(worm()->IsOnSlime());
  EXPECT_FLOAT_EQ(movement()->SpeedModifierBase(), 1.0f);
}

TEST_F(ObstacleTest, TheWaterDrownsTheHeadButNotASegment) {
  GrowTo(8);
  engine::GameObject* surface = scene.CreateGameObject("Surface");
  // The component is added by hand to a plain object, without the obstacle registry and with no
  // collider needed, since the contacts are passed in directly.
  auto* drown = surface->AddComponent<Obstacle_Drown>();
  int drowned = 0;
  worm()->WormDrownAddListener([&] { ++drowned; });
  // Bone 3 belongs to the body and would die on a spade, but water asks for the head itself, so a
  // body segment is spared as much as tail bone 7.
  drown->OnTriggerEnter2D(Bone(3));
  drown->OnTriggerEnter2D(Bone(7));
  EXPECT_FALSE(Dead());
  drown->OnTriggerEnter2D(Bone(0));
  EXPECT_TRUE(Dead());
  EXPECT_EQ(drowned, 1);
}

TEST_F(ObstacleTest, TheTutorialObstacleEndsTheTutorialRun) {
  auto* block = PlaceObstacle<Obstacle_Tutorial>("Obstacle_Tutorial");
  block->OnTriggerEnter2D(*tailProbeCollider);
  EXPECT_FALSE(Dead());
  // Immortality refuses the death at a scythe, but this block ends the run regardless, so the
  // tutorial cannot be outlasted by a worm in its moment of grace.
  worm()->MakeWormImmortal(5.0f);  // no protection here
  block->OnTriggerEnter2D(Bone(0));
  EXPECT_TRUE(Dead());
  EXPECT_EQ(manager->CurrentGameState(), GameState::PostGame);
}

TEST_F(ObstacleTest, ObstaclesReactThroughThePhysicsStep) {
  // A leaf put where the worm's head is gets eaten in the next physics step.
  Place("Obstacle_Food", Bone(0).bounds().center(), {1.0f, 1.0f}, {{"pointsWeight", 1}});
  // No handler is called by hand here. The leaf is centred on the head collider's bounds, and the
  // engine has to find the overlap and report it, which the direct calls elsewhere take for
  // granted.
  Step(2);
  EXPECT_EQ(worm()->Food(), 1);
}

// ---- Companions ----

TEST_F(ObstacleTest, APipeSticksToItsWallAndSlidesWithTheWallTexture) {
  engine::GameObject* right = Place("Pipe", {4.0f, 20.0f}, {3.0f, 2.0f}, {{"edgeToStick", std::string("Right")}});
  engine::GameObject* left = Place("Pipe", {-4.0f, 20.0f}, {3.0f, 2.0f}, {{"edgeToStick", std::string("Left")}});
  auto* rightPipe = right->GetComponentInChildren<Pipe>();
  auto* leftPipe = left->GetComponentInChildren<Pipe>();
  ASSERT_NE(rightPipe, nullptr);
  // The mirroring shows in the direction of the pipe's own right axis: it points to negative x on
  // the right wall and to positive x on the left one.
  EXPECT_LT(rightPipe->transform().right().x, 0.0f) << "mirrored for the right wall";
  EXPECT_GT(leftPipe->transform().right().x, 0.0f);
  Step();  // pinned to the screen edges
  EXPECT_GT(rightPipe->transform().position().x, 0.0f);
  EXPECT_LT(leftPipe->transform().position().x, 0.0f);
  // Pinning moves the pipe sideways only, so its height from the map survives.
  EXPECT_NEAR(rightPipe->transform().position().y, 20.0f, 1e-4f);

  const float y = rightPipe->transform().position().y;
  ReliefEvents::onReliefOffsetChanged.Invoke(0.5f);
  ReliefEvents::onReliefOffsetChanged.Invoke(0.5f);
  // Two notifications of 0.5 with the factor 1.01 move the pipe down by 1.01, from 20 to 18.99. A
  // pipe subscribed twice would go down 2.02.
  EXPECT_NEAR(rightPipe->transform().position().y, y - 2 * 0.5f * 1.01f, 1e-4f) << "once per notification";
  scene.Destroy(right);
  Step();
  // There is no value to check: the call has to return without reaching the destroyed pipe, so the
  // pipe must have unsubscribed when it was destroyed.
  ReliefEvents::onReliefOffsetChanged.Invoke(0.5f);  // a destroyed pipe is no longer told
}

}  // namespace
}  // namespace quimbly::test
