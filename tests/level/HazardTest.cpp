// The level-wide hazards and surroundings of the main scene: the rising water, the darkness, the
// scrolling side walls and soil, and the transition mask.
#include <cmath>

#include "audio/AudioManager.h"
#include "level/BackgroundTexture.h"
#include "level/Darkness.h"
#include "level/LevelFixture.h"
#include "level/Relief.h"
#include "level/ReliefEvents.h"
#include "level/VisualTransitionMask.h"
#include "level/Water.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SpriteMeshInstance.h"
#include "platform/render/SpriteRenderer.h"

namespace quimbly::test {
namespace {

// Runs the water, the darkness, the side walls, the soil and the transition mask of a built level
// world, and checks how they answer to the worm, the camera and the game state. SetUp adds the
// audio system, builds the world from the default catalogue, keeps its water and darkness, and
// gives the water's sound a clip. The tests then place the worm, the water or the camera by hand,
// step fixed frames of 0.02 s and read the components back. Where a result is read with no step in
// between, the change has to happen inside the call itself.
class HazardTest : public LevelTest {
 protected:
  void SetUp() override {
    scene.AddSystem<engine::AudioSystem>(true);
    BuildWorld(DefaultCatalogue());
    water = world.water;
    darkness = world.darkness;
    // The source belongs to the water, so this has to follow BuildWorld. Without a clip the sound
    // test stops at its own check.
    if (engine::AudioSource* sound = water->waterAudioSource.Get()) sound->clip = engine::AudioClip::Load("audio/sfx/water.ogg");
  }
  float WaterY() const { return water->transform().position().y; }
  float WormY() const { return WormPosition().y; }
  Relief* ReliefOf(engine::SpriteMeshInstance* wall) const { return wall->gameObject().GetComponent<Relief>(); }

  Water* water = nullptr;
  Darkness* darkness = nullptr;
};

// ---- Water ----

TEST_F(HazardTest, WaterSpeedsFollowTheCameraSize) {
  // The offset and speeds below hold for a camera size of 10, so another size ends the test here.
  ASSERT_EQ(camera->orthographicSize, 10.0f);
  EXPECT_FLOAT_EQ(water->maxWormOffset, 14.0f);
  EXPECT_FLOAT_EQ(water->speed, 2.0f);
  water->StartFlood();
  EXPECT_FLOAT_EQ(water->speed, 3.5f);
  EXPECT_TRUE(water->Flood());
  water->StopFlood();
  EXPECT_FLOAT_EQ(water->speed, 2.0f);
}

TEST_F(HazardTest, WaterRisesOnlyInTheGameAfterTheWormAppeared) {
  const float start = WaterY();
  StepSeconds(1.0f);
  EXPECT_EQ(WaterY(), start) << "not at the start screen";
  StartRun();
  // Caught up to the farthest lag behind the worm when it started rising.
  EXPECT_LE(WormY() - WaterY(), 14.0f);
  EXPECT_GT(WormY() - WaterY(), 13.0f);
  const float before = WaterY();
  StepSeconds(1.0f);
  // One second is 50 frames, each raising the water by 0.04. The tolerance is half a frame's rise,
  // so one frame too many or too few fails.
  EXPECT_NEAR(WaterY() - before, 2.0f, 0.02f);
  manager->PauseGame();
  const float paused = WaterY();
  StepSeconds(0.5f);
  EXPECT_EQ(WaterY(), paused);
}

TEST_F(HazardTest, WaterNeverLagsMoreThanItsMaximumBehindTheWorm) {
  StartRun();
  worm()->transform().SetPosition({0.0f, 80.0f, 0.0f});
  Step();
  // A frame at 2 units a second rises only 0.04, so reaching 66 in a single step is the work of
  // the lag limit.
  EXPECT_NEAR(WaterY(), 80.0f - 14.0f, 1e-4f);
  EXPECT_EQ(water->transform().position().z, 0.0f);
}

TEST_F(HazardTest, WaterSoundGrowsAsTheWaterCloses) {
  StartRun();
  engine::AudioSource* sound = water->waterAudioSource.Get();
  ASSERT_NE(sound, nullptr);
  ASSERT_NE(sound->clip, nullptr);
  water->OnBecameVisible();
  // No frame has run since the call, so this is the volume at which playing starts, before the lag
  // sets it.
  EXPECT_EQ(sound->volume(), Water::MIN_WATER_VOLUME);
  ASSERT_TRUE(sound->isPlaying());
  water->stoppedMoving = true;  // hold it where the test puts it
  struct Case {
    float lag;
    float volume;
  };
  // The volumes fit 1.3 * (1 - lag / 14), capped at 1: a lag of 7 gives 1.3 * 0.5 = 0.65, and 3.0
  // gives 1.02, which the cap cuts to 1.
  for (const Case c : {Case{14.0f, 0.0f}, Case{7.0f, 0.65f}, Case{3.3f, 0.993571f}, Case{3.0f, 1.0f}}) {
    water->stoppedMoving = false;
    // At the normal speed the frame would close the gap by 0.04 and change the volume by almost
    // 0.004, more than the tolerance allows.
    water->speed = 0.0f;
    water->transform().SetPosition({0.0f, WormY() - c.lag, 0.0f});
    Step();
    EXPECT_NEAR(sound->volume(), c.volume, 1e-3f) << "lag " << c.lag;
  }
  water->OnBecameInvisible();
  EXPECT_FALSE(sound->isPlaying());
}

TEST_F(HazardTest, ARevivedWormFindsTheWaterPushedBackAndItsNormalLook) {
  StartRun();
  engine::Animator* look = water->waterAnimator.Get();
  ASSERT_NE(look, nullptr);
  water->transform().SetPosition({0.0f, WormY() - 1.0f, 0.0f});
  worm()->Die(true);
  EXPECT_TRUE(look->GetBool("Fade"));
  EXPECT_FALSE(look->GetBool("Reset"));
  worm()->Revive();
  // The water stood 1 unit below the worm, so Revive itself has to move it down to the full lag of
  // 14.
  EXPECT_NEAR(WaterY(), WormY() - 14.0f, 1e-4f);
  EXPECT_FALSE(look->GetBool("Fade"));
  EXPECT_TRUE(look->GetBool("Reset"));
}

TEST_F(HazardTest, ARestartDuringAFloodBringsTheWaterBackAtNormalSpeed) {
  StartRun();
  const glm::vec3 start = water->StartingPosition();
  water->StartFlood();
  StepSeconds(2.0f);
  manager->ResetGame(false);
  EXPECT_EQ(water->transform().position(), start);
  EXPECT_FALSE(water->Flood());
  EXPECT_FLOAT_EQ(water->speed, 2.0f);
  Step(2);
  // The new worm drowns in the same water.
  EXPECT_EQ(water->worm.Get(), &worm()->gameObject());
  while (worm()->IsImmortal()) Step();  // the grace of its first segments
  worm()->Die(true);
  // The first worm never died, so Fade can only come from the new worm's death reaching the water.
  EXPECT_TRUE(water->waterAnimator->GetBool("Fade"));
}

// ---- Darkness ----

TEST_F(HazardTest, DarknessInitialisedOutsideTheGameFallsWhenPlayResumesAndFollowsTheWorm) {
  StartRun();
  manager->SetGameState(GameState::SafeSpot);
  // Outside the game Init only arms the darkness. TailScale is a state change as well, and must
  // not set it off.
  darkness->Init();
  manager->SetGameState(GameState::TailScale);
  EXPECT_FALSE(darkness->gameObject().activeSelf());
  manager->SetGameState(GameState::Game);
  EXPECT_TRUE(darkness->Activated());
  ASSERT_TRUE(darkness->gameObject().activeSelf());
  StepSeconds(0.5f);
  // The fade lasts one second, so t is 0.5 here and 1 - (1 - 0.5)^2 gives 0.75. A linear fade
  // would stand at 0.5.
  EXPECT_NEAR(darkness->darknessSprite->color.a, 0.75f, 0.05f);  // out-quad halfway
  StepSeconds(0.6f);
  EXPECT_FLOAT_EQ(darkness->darknessSprite->color.a, 1.0f);
  EXPECT_FLOAT_EQ(darkness->fullDarkSprite->color.a, 1.0f);
  worm()->transform().SetPosition({1.5f, 30.0f, 0.0f});
  Step();
  EXPECT_EQ(darkness->transform().position(), glm::vec3(1.5f, 30.0f, 0.0f));

  // A second entry into the game does not start it again.
  manager->SetGameState(GameState::Paused);
  manager->SetGameState(GameState::Game);
  darkness->DeactivateDarkness();
  // The mark clears at once, while the object stays active until its one-second fade has ended.
  EXPECT_FALSE(darkness->Activated());
  StepSeconds(0.5f);
  EXPECT_TRUE(darkness->gameObject().activeSelf()) << "still fading";
  StepSeconds(0.6f);
  EXPECT_FALSE(darkness->gameObject().activeSelf());
  EXPECT_FLOAT_EQ(darkness->darknessSprite->color.a, 0.0f);
}

TEST_F(HazardTest, ARestartPutsTheDarknessAwayAtOnceAndTheNewRunStartsLit) {
  StartRun();
  darkness->Init();
  manager->SetGameState(GameState::Game);
  ASSERT_TRUE(darkness->Activated());
  // The checks follow without a frame, so a restart has to switch the object off directly and not
  // through the fade.
  manager->ResetGame(false);
  EXPECT_FALSE(darkness->gameObject().activeSelf());
  // A stale mark would make the first safe module lift a darkness that is not there and skip
  // the next dark level.
  EXPECT_FALSE(darkness->Activated());
}

// ---- Walls and soil ----

TEST_F(HazardTest, WallsSitAtTheScreenEdgesAndScrollWithTheCamera) {
  engine::SpriteMeshInstance* left = spawner->leftReliefSpriteMesh.Get();
  engine::SpriteMeshInstance* right = spawner->rightReliefSpriteMesh.Get();
  ASSERT_NE(left, nullptr);
  ASSERT_NE(right, nullptr);
  const engine::Bounds2 view = camera->ViewBounds();
  // A wall's position is the middle of its width but the bottom of its height, hence half a mesh
  // inwards in x and the plain view edge in y.
  EXPECT_NEAR(left->transform().position().x, view.min.x + 0.5f * left->meshSize().x, 1e-3f);
  EXPECT_NEAR(right->transform().position().x, view.max.x - 0.5f * right->meshSize().x, 1e-3f);
  EXPECT_NEAR(left->transform().position().y, view.min.y, 1e-3f);

  int notices = 0;
  float step = 0.0f;
  ReliefEvents::onReliefOffsetChanged.AddListener(
      [&](float v) {
        ++notices;
        step = v;
      },
      probe);
  camera->transform().Translate({0.0f, 4.0f, 0.0f}, true);
  Step();
  EXPECT_EQ(notices, 4) << "every wall tells once a frame";
  // The walls scroll 0.025 of a repeat per unit: 4 units give 0.1, and the 50 units further down
  // add 1.25 to make 1.35.
  EXPECT_FLOAT_EQ(step, 0.1f);
  Relief* relief = ReliefOf(left);
  EXPECT_FLOAT_EQ(relief->Offset(), 0.1f);
  EXPECT_FLOAT_EQ(left->material()->GetTextureOffset("_MainTex").y, 0.1f);

  // Only a visuals swap brings the offset back into one repeat.
  camera->transform().Translate({0.0f, 50.0f, 0.0f}, true);
  Step();
  EXPECT_FLOAT_EQ(relief->Offset(), 1.35f);
  spawner->ChangeLevelVisuals();
  EXPECT_NEAR(relief->Offset(), 0.35f, 1e-5f);
}

TEST_F(HazardTest, TheSoilScrollsFasterAndWrapsAtThree) {
  auto* soil = spawner->backgroundTexture->gameObject().GetComponent<BackgroundTexture>();
  ASSERT_NE(soil, nullptr);
  camera->transform().Translate({0.0f, 50.0f, 0.0f}, true);
  Step();
  // 50 units give 2.15, or 0.043 per unit against the walls' 0.025.
  EXPECT_NEAR(soil->Offset(), 2.15f, 1e-4f);
  camera->transform().Translate({0.0f, 20.0f, 0.0f}, true);
  Step();
  // 70 units in all make 3.01. Unlike the walls, the soil wraps during an ordinary frame, with no
  // visuals swap.
  EXPECT_NEAR(soil->Offset(), 3.01f - 3.0f, 1e-4f);
}

TEST_F(HazardTest, ALeavingWormColliderLetsTheWindDriftTheWormAgainAtOnce) {
  StartRun();
  Relief* relief = ReliefOf(spawner->rightReliefSpriteMesh.Get());
  worm()->ApplyWind(WindDirection::Right);
  Step(3);
  relief->OnTriggerEnter2D(*BoneCollider(2));
  relief->OnTriggerEnter2D(*BoneCollider(3));
  Step(2);
  const float held = WormPosition().x;
  Step(5);
  EXPECT_EQ(WormPosition().x, held);
  relief->OnTriggerExit2D(*BoneCollider(2));  // one of two: no count
  Step(5);
  EXPECT_GT(WormPosition().x, held);
}

// ---- Transition mask ----

TEST_F(HazardTest, TheTransitionMaskFiresOnceForTheBodyAndRemovesItself) {
  auto* mask = NewestModule()->gameObject().GetComponentInChildren<VisualTransitionMask>();
  ASSERT_NE(mask, nullptr);
  int reached = 0;
  mask->visualTransitionMaskReached.AddListener([&] { ++reached; });
  // This collider is tagged WormBone, not Player, and the mask must ignore it.
  mask->OnTriggerEnter2D(*tailProbeCollider);
  EXPECT_EQ(reached, 0);
  // The mask's object is destroyed by the step below, so a raw pointer could not be tested
  // afterwards; the handle turns false.
  engine::Handle<engine::GameObject> object(&mask->gameObject());
  EnterWithBody(*mask);
  // The second contact comes before the object is gone, so the mask has to remember that it was
  // triggered.
  EnterWithBody(*mask);
  EXPECT_EQ(reached, 1);
  EXPECT_TRUE(mask->ColliderTriggered());
  Step();
  EXPECT_FALSE(object);
}

}  // namespace
}  // namespace quimbly::test
