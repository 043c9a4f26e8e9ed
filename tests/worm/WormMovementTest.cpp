/*
 * Drives a worm through a running game with scripted touches and checks how it moves, scores and
 * reports events. The main fixture launches the game, starts a run and records movement events in
 * a log. Tests then place the finger relative to the worm, step frames, and compare position,
 * speed or the log with exact figures. One step is 0.02 s, so 50 steps make a second. The camera
 * test uses a bare fixture because its scene must be set up before launch.
 */
#include <cmath>
#include <string>
#include <vector>

#include "game_flow/GameFlowFixture.h"

namespace quimbly::test {
namespace {

class WormMovementTest : public GameFlowTest {
 protected:
  void SetUp() override {
    Launch();
    StartRun();
    // Subscribing after Launch and StartRun keeps events fired during those two calls out of the
    // log, so a test begins with an empty one.
    movement()->MovementStartedAddListener([this] { log.push_back("started"); });
    movement()->MovementStopedAddListener([this] { log.push_back("stopped"); });
    movement()->ParticlesLeftAddListener([this] { log.push_back("left"); });
    movement()->ParticlesRightAddListener([this] { log.push_back("right"); });
    movement()->ParticlesPauseAddListener([this] { log.push_back("pause"); });
  }
  // Holds the finger at `offset` from the worm (world units) for `frames` frames.
  void Hold(glm::vec3 offset, int frames) {
    // The offset is added to the worm's position at this moment; the touch point does not follow
    // the worm afterwards. The finger stays down on return, so later steps continue the same hold
    // until TouchUp.
    TouchDown(WormPosition() + offset);
    Step(frames);
  }
  int CountOf(const std::string& what) const {
    int n = 0;
    for (const auto& e : log) n += e == what;
    return n;
  }

  std::vector<std::string> log;
};

// Where the finger sits: below the worm, in the control zone.
const glm::vec3 STRAIGHT{0.0f, -3.0f, 0.0f};

TEST_F(WormMovementTest, TheWormCrawlsInAndWaitsForTheFinger) {
  EXPECT_TRUE(movement()->IsAppeared());
  EXPECT_FALSE(movement()->NoControl());
  EXPECT_EQ(WormPosition(), glm::vec3(0.0f, -2.0f, 0.0f));
  EXPECT_TRUE(cameraController->Following());
  const float rootScreenY = camera->WorldToScreenPoint(WormPosition()).y;
  // The control zone reaches a tenth of the 1920 pixel screen height above the worm's root, which
  // is 192 pixels.
  EXPECT_NEAR(movement()->TopYControlZonePosition(), rootScreenY + 0.1f * 1920.0f, 0.01f);
  Step(20);
  EXPECT_EQ(WormPosition(), glm::vec3(0.0f, -2.0f, 0.0f));
}

TEST_F(WormMovementTest, AShortTapDoesNotMoveTheWorm) {
  Hold(STRAIGHT, 3);  // 0.06 s
  TouchUp();
  Step(5);
  EXPECT_EQ(WormPosition(), glm::vec3(0.0f, -2.0f, 0.0f));
  EXPECT_TRUE(log.empty());
}

TEST_F(WormMovementTest, HoldingStraightAheadDigsAtFullSpeed) {
  Hold(STRAIGHT, 10);
  ASSERT_EQ(log, (std::vector<std::string>{"started"}));
  // The baseline is taken after the first 10 frames, so the delay before a hold counts as more
  // than a tap does not enter the measured distance.
  const float y0 = WormPosition().y;
  Step(50);
  EXPECT_NEAR(WormPosition().y - y0, 0.25f * 31.5f, 0.01f);  // 7.875 units a second
  EXPECT_FLOAT_EQ(WormPosition().x, 0.0f);                  // a = 0 steers nothing
  EXPECT_FLOAT_EQ(movement()->Speed(), 31.5f);
}

TEST_F(WormMovementTest, SteeringIsCappedAt03TimesTheTurningModifier) {
  Hold({12.0f, -1.0f, 0.0f}, 10);
  EXPECT_FLOAT_EQ(movement()->MovementDirection().x, 0.3f * 1.4f);
  const float x0 = WormPosition().x;
  Step(10);
  // Ten steps last 0.2 s, so the expected sideways travel is 15.876 * 0.2 = 3.1752 units.
  EXPECT_NEAR(WormPosition().x - x0, 0.3f * 1.4f * 31.5f * 1.2f * 0.2f, 1e-3f);  // 15.876 units a second
}

TEST_F(WormMovementTest, ReleasingOffIceStopsInTheSameStep) {
  Hold(STRAIGHT, 15);
  TouchUp();
  Step();
  const float y = WormPosition().y;
  Step(10);
  EXPECT_EQ(WormPosition().y, y);
  EXPECT_EQ(log, (std::vector<std::string>{"started", "stopped"}));
}

TEST_F(WormMovementTest, OnIceTheWormSlidesToAStopWithinOneSecond) {
  worm()->ApplyIce();
  Hold(STRAIGHT, 20);
  EXPECT_LT(movement()->Speed(), 31.5f);  // speed builds up with the hold on ice
  Step(60);
  EXPECT_FLOAT_EQ(movement()->Speed(), 31.5f);
  // Clearing here limits the counts below to events that follow the release.
  log.clear();
  TouchUp();
  std::vector<float> ys;
  for (int i = 0; i < 60; ++i) {
    Step();
    // Entry i is the height i + 1 steps after the release, so ys[0] and ys[10] lie 0.2 s apart.
    ys.push_back(WormPosition().y);
  }
  EXPECT_GT(ys[10], ys[0]);  // still sliding
  EXPECT_EQ(ys[59], ys[55]);  // stopped within the second
  EXPECT_EQ(CountOf("stopped"), 1);
  EXPECT_GE(CountOf("pause"), 1);
  EXPECT_EQ(movement()->MovementDirection(), glm::vec3(0.0f));
}

TEST_F(WormMovementTest, SteeringHardOnIceSpraysAndPlaysTheIceSoundOnce) {
  worm()->ApplyIce();
  Hold(STRAIGHT, 60);  // up to full speed first
  log.clear();
  // The finger moves without lifting, so the turn begins from the speed already built up. The
  // bound checked at the end, 0.21, is half the 0.42 that steering reaches off ice.
  TouchMove(WormPosition() + glm::vec3{12.0f, -1.0f, 0.0f});
  Step(5);
  EXPECT_GE(CountOf("left"), 1);  // the body skids behind the turn
  int iceSounds = 0;
  for (const auto& key : audio->PlayedKeys()) iceSounds += key == "ice";
  EXPECT_EQ(iceSounds, 1);
  // Skidding: the worm turns only by 1/15 of the way per step.
  EXPECT_LT(movement()->MovementDirection().x, 0.3f * 0.7f);
}

TEST_F(WormMovementTest, DownWindSlowsTheWorm) {
  worm()->ApplyWind(WindDirection::Down);
  Hold(STRAIGHT, 10);
  EXPECT_FLOAT_EQ(movement()->Speed(), 31.5f * 0.65f);
}

TEST_F(WormMovementTest, SideWindDriftsAStandingWormUnlessBlocked) {
  worm()->ApplyWind(WindDirection::Right);
  Step(50);
  EXPECT_NEAR(WormPosition().x, 3.5f, 0.01f);
  EXPECT_TRUE(movement()->IsDragging());
  movement()->BlockDrag();
  Step(25);
  EXPECT_NEAR(WormPosition().x, 3.5f, 0.01f);
  movement()->UnblockDrag();
  Step(25);
  // The drift is 3.5 units a second: the 25 blocked steps add nothing, and the 25 after unblocking
  // add 1.75, giving 5.25.
  EXPECT_NEAR(WormPosition().x, 5.25f, 0.01f);
}

TEST_F(WormMovementTest, SteeringAgainstASideWindSlowsTheWorm) {
  worm()->ApplyWind(WindDirection::Right);
  Hold({-12.0f, -1.0f, 0.0f}, 10);  // steering left, against the wind
  EXPECT_FLOAT_EQ(movement()->SpeedModifierWind(), 1.0f - 0.42f);
  EXPECT_FALSE(movement()->IsDragging());
  // The finger is still held to the left, so changing only the wind turns the same steering from
  // against it to with it.
  worm()->ApplyWind(WindDirection::Left);
  Step(2);
  EXPECT_FLOAT_EQ(movement()->SpeedModifierWind(), 1.05f);  // with the wind
}

TEST_F(WormMovementTest, ScorePointsComeEveryFiveUnits) {
  int units = 0;
  movement()->OnOneVerticalUnitTraveledAddListener([&] { ++units; });
  struct Write {
    float distance;
    int units, score;
  };
  // The first unit event comes at 2, the first point at 5.
  for (Write w : {Write{1.5f, 0, 0}, Write{2.0f, 1, 0}, Write{3.0f, 2, 0}, Write{4.0f, 3, 0}, Write{4.99f, 3, 0},
                  Write{5.0f, 4, 1}, Write{9.5f, 5, 1}, Write{9.6f, 6, 1}, Write{9.7f, 7, 1}, Write{9.8f, 8, 1},
                  Write{9.9f, 8, 1}, Write{10.0f, 9, 2}}) {
    // Each write reports at most one unit, so after a jump the count catches up one write at a
    // time. From 5.0 to 9.5 only the fifth event fires; 9.6, 9.7 and 9.8 bring the sixth to
    // eighth, and 9.9 adds none because the ninth needs 10.
    movement()->SetDistanceTraveled(w.distance);
    EXPECT_EQ(units, w.units) << w.distance;
    EXPECT_EQ(manager->Score(), w.score) << w.distance;
  }
}

TEST_F(WormMovementTest, AJumpInDistanceReportsOneUnit) {
  int units = 0;
  movement()->OnOneVerticalUnitTraveledAddListener([&] { ++units; });
  movement()->SetDistanceTraveled(1.5f);
  movement()->SetDistanceTraveled(7.2f);
  EXPECT_EQ(units, 1);
  // The score follows the units reported, not the raw distance: 7.2 is past 5, yet a single event
  // is too few for a point.
  EXPECT_EQ(manager->Score(), 0);
}

TEST_F(WormMovementTest, DiggingScoresTheDistance) {
  Hold(STRAIGHT, 150);
  const float dug = movement()->DistanceTraveled();
  EXPECT_NEAR(dug, WormPosition().y + 2.0f, 1e-3f);
  // Integer division drops the remainder, so a dug distance of 17.6 would give 17 / 5 = 3 points.
  EXPECT_EQ(manager->Score(), static_cast<int>(std::floor(dug)) / 5);
  EXPECT_GE(manager->Score(), 3);
}

TEST_F(WormMovementTest, SpringsRunOnlyWhileTheWormMoves) {
  auto* springs = worm()->gameObject().GetComponent<SpringManager>();
  Step(5);
  EXPECT_FALSE(springs->enabled());
  Hold(STRAIGHT, 10);
  EXPECT_TRUE(springs->enabled());
  TouchUp();
  Step(2);
  EXPECT_FALSE(springs->enabled());
}

TEST_F(WormMovementTest, TouchesAboveTheControlZoneAreReportedOnceEachTimeTheFingerGetsThere) {
  int outside = 0;
  movement()->ClickOutOfClickAreaAddListener([&] { ++outside; });
  Hold(STRAIGHT, 10);
  EXPECT_EQ(outside, 0);
  TouchUp();
  Step();
  Hold({0.0f, 6.0f, 0.0f}, 10);
  EXPECT_EQ(outside, 1) << "held there: once";
  // There is no TouchUp before this hold, so the return below the zone's top is what allows the
  // next report, not a new touch.
  Hold(STRAIGHT, 5);
  Hold({0.0f, 6.0f, 0.0f}, 5);
  EXPECT_EQ(outside, 2) << "back below and up again";
  TouchUp();
  Step();
  Hold({0.0f, 6.0f, 0.0f}, 10);
  EXPECT_EQ(outside, 3) << "a new touch";
}

TEST_F(WormMovementTest, AWormSpawnedByARestartCrawlsInByItself) {
  Hold(STRAIGHT, 30);
  TouchUp();
  worm()->Die(false);
  manager->ResetGame(false);
  manager->RestartGame();
  EXPECT_FALSE(movement()->IsAppeared());
  StepSeconds(1.4f);
  EXPECT_TRUE(movement()->IsAppeared());
  EXPECT_EQ(WormPosition(), glm::vec3(0.0f, -2.0f, 0.0f));
}

TEST_F(WormMovementTest, PausingFreezesTheWorm) {
  Hold(STRAIGHT, 10);
  manager->PauseGame();
  const glm::vec3 p = WormPosition();
  Step(20);
  EXPECT_EQ(WormPosition(), p);
  manager->UnpauseGame();
  // The finger was never lifted, so the worm must resume from the same hold without a new touch.
  Step(5);
  EXPECT_GT(WormPosition().y, p.y);
}

// Another camera made before the main one (a picture's own view, turned upside down here so that
// reading the finger through it would steer the wrong way) must not take over the steering.
class SteeringCameraTest : public GameFlowTest {};

TEST_F(SteeringCameraTest, TheFingerIsReadThroughTheMainCameraWhicheverCameraCameFirst) {
  engine::Camera* other = camera;
  // The retagging and the new main camera must come before Launch, which is why SetUp does not
  // launch the game here.
  other->gameObject().tag = "Untagged";
  other->transform().SetLocalEulerAngles({0.0f, 0.0f, 180.0f});
  engine::GameObject* mainObject = scene.CreateGameObject("Main Camera");
  mainObject->tag = "MainCamera";
  mainObject->transform().SetPosition({0.0f, -5.0f, -10.0f});
  camera = mainObject->AddComponent<engine::Camera>();
  camera->orthographicSize = 10.0f;
  Launch();
  StartRun();
  for (const float side : {1.0f, -1.0f}) {
    SCOPED_TRACE(side > 0.0f ? "right" : "left");
    // The start is read again on each pass because the first pass has already moved the worm.
    const glm::vec3 start = WormPosition();
    TouchDown(start + glm::vec3(4.0f * side, -3.0f, 0.0f));
    Step(30);
    TouchUp();
    Step();
    // Multiplying by side makes progress towards the finger positive both ways: going left from 5
    // to 2 gives -3 * -1 = 3.
    EXPECT_GT((WormPosition().x - start.x) * side, 1.0f);
  }
}

}  // namespace
}  // namespace quimbly::test
