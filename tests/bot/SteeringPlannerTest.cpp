// The bot's steering choice on hand-made situations, and the finger position that makes the worm
// take it (checked against the worm's own rule for reading the finger).
#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "bot/SteeringPlanner.h"

namespace quimbly::bot {
namespace {

// Puts obstacles around a worm's head by hand and checks which sideways target the planner picks,
// then checks the two functions that turn such a target into a finger position. Box() and At()
// build the situations, and a table of named cases runs through one parameterised test, with
// separate tests for what the table cannot express. LateralVelocityToward gives a sideways speed
// for a target, and FingerOffsetFor gives the finger offset that produces a speed. The offset is
// checked by feeding it to a copy of the worm's own rule, so that copy must stay in step with the
// game.
SteeringObstacle Box(ObstacleKind kind, glm::vec2 centre, glm::vec2 size, float velocityY = 0.0f, float value = 1.0f) {
  SteeringObstacle o;
  o.kind = kind;
  o.area.min = centre - 0.5f * size;
  o.area.max = centre + 0.5f * size;
  o.velocityY = velocityY;
  o.value = value;
  return o;
}

// The worm at the bottom of a straight stretch, at full speed without modifiers.
SteeringSituation At(glm::vec2 head) {
  SteeringSituation s;
  s.head = head;
  // The previous target is the head's own place, so no earlier choice pulls the worm to one side.
  s.previousTargetX = head.x;
  return s;
}

// Straight means the target equals the head's x, while Left and Right ask for more than one unit
// of movement. Swerve asks only for a safe choice, since either side may be right; where the side
// matters, the case narrows lo and hi.
enum class Expect { Straight, Left, Right, Swerve };

struct Case {
  std::string name;
  glm::vec2 head;
  std::vector<SteeringObstacle> obstacles;
  Expect expect;
  float lo = -100.0f, hi = 100.0f;  // the target must also lie in [lo, hi]
};

// Names the cases in the test list. GoogleTest accepts only letters, digits and underscores here,
// and each name must be unique within the suite.
std::string Name(const ::testing::TestParamInfo<Case>& info) { return info.param.name; }
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Case;
// without it a failure would print the raw bytes of the struct.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class SteeringChoiceTest : public ::testing::TestWithParam<Case> {};

TEST_P(SteeringChoiceTest, ChoosesTheLane) {
  const Case& c = GetParam();
  const SteeringChoice choice = ChooseTargetX(At(c.head), c.obstacles);
  const float dx = choice.targetX - c.head.x;
  switch (c.expect) {
    case Expect::Straight: EXPECT_FLOAT_EQ(choice.targetX, c.head.x); break;
    case Expect::Left: EXPECT_LT(dx, -1.0f); break;
    case Expect::Right: EXPECT_GT(dx, 1.0f); break;
    case Expect::Swerve:
      EXPECT_TRUE(choice.safe);
      break;
  }
  EXPECT_GE(choice.targetX, c.lo);
  EXPECT_LE(choice.targetX, c.hi);
  EXPECT_LE(std::abs(choice.targetX), At(c.head).laneHalfWidth + 1e-5f) << "never beyond the lane";
}

// A spade of 0.8 x 3 straight ahead: the head (radius 0.5) must pass it with room to spare.
const SteeringObstacle SPADE_AHEAD = Box(ObstacleKind::Killer, {0.0f, 5.0f}, {0.8f, 3.0f});
// Half the spade's width, the head's radius and a margin of 0.1: the head's centre must end up at
// least 1.0 from the spade's middle.
constexpr float SPADE_CLEAR = 0.4f + 0.5f + 0.1f;

INSTANTIATE_TEST_SUITE_P(
    Situations, SteeringChoiceTest,
    ::testing::Values(
        Case{"NothingGoesStraight", {0.0f, 0.0f}, {}, Expect::Straight},
        Case{"NothingOffCentreStillGoesStraight", {1.5f, 20.0f}, {}, Expect::Straight},
        Case{"LeafToTheLeft", {0.0f, 0.0f}, {Box(ObstacleKind::Leaf, {-2.0f, 5.0f}, {1.0f, 1.0f})}, Expect::Left,
             -2.5f, -1.5f},
        Case{"LeafToTheRight", {0.0f, 0.0f}, {Box(ObstacleKind::Leaf, {2.5f, 6.0f}, {1.0f, 1.0f})}, Expect::Right,
             2.0f, 3.0f},
        Case{"GemBeatsLeaf", {0.0f, 0.0f},
             {Box(ObstacleKind::Leaf, {-2.0f, 5.0f}, {1.0f, 1.0f}), Box(ObstacleKind::Gem, {2.0f, 5.0f}, {1.0f, 1.0f})},
             Expect::Right},
        Case{"LeafTooCloseToReachIsLeft", {0.0f, 0.0f}, {Box(ObstacleKind::Leaf, {3.0f, 0.8f}, {1.0f, 1.0f})},
             Expect::Straight},
        Case{"LeafBeyondTheWallIsLeftAlone", {0.0f, 0.0f}, {Box(ObstacleKind::Leaf, {5.0f, 6.0f}, {1.0f, 1.0f})},
             Expect::Straight},
        Case{"SpadeAheadSwerves", {0.0f, 0.0f}, {SPADE_AHEAD}, Expect::Swerve},
        Case{"SpadeAheadWithLeafBehindItStillSwerves", {0.0f, 0.0f},
             {SPADE_AHEAD, Box(ObstacleKind::Leaf, {0.0f, 7.5f}, {1.0f, 1.0f})}, Expect::Swerve},
        Case{"SpikesLeaveOneGap", {0.0f, 0.0f},
             {Box(ObstacleKind::Killer, {-1.3f, 5.5f}, {4.6f, 1.0f}), Box(ObstacleKind::Killer, {3.3f, 5.5f}, {0.6f, 1.0f})},
             Expect::Swerve, 1.5f, 2.5f},
        Case{"BladeComingDownIsMetEarly", {0.0f, 0.0f},
             {Box(ObstacleKind::Killer, {0.0f, 14.0f}, {1.2f, 1.2f}, -8.1f)}, Expect::Swerve},
        Case{"StillBladeAsFarIsBeyondTheLookAhead", {0.0f, 0.0f}, {Box(ObstacleKind::Killer, {0.0f, 14.0f}, {1.2f, 1.2f})},
             Expect::Straight},
        Case{"WhatIsBehindIsIgnored", {0.0f, 10.0f}, {Box(ObstacleKind::Killer, {0.0f, 6.0f}, {2.0f, 2.0f})},
             Expect::Straight}),
    Name);

TEST(SteeringChoice, SwervesClearOfTheSpade) {
  const SteeringChoice choice = ChooseTargetX(At({0.0f, 0.0f}), std::vector{SPADE_AHEAD});
  EXPECT_TRUE(choice.safe);
  // The table accepts a swerve to either side, so the distance is checked here without its sign.
  EXPECT_GE(std::abs(choice.targetX), SPADE_CLEAR);
}

TEST(SteeringChoice, BladeFallingIntoTheLaneOfALeafIsAvoided) {
  // Straight ahead a leaf, and a blade above it coming down the same lane.
  const std::vector<SteeringObstacle> obstacles{Box(ObstacleKind::Leaf, {0.0f, 6.0f}, {1.0f, 1.0f}),
                                                Box(ObstacleKind::Killer, {0.0f, 12.0f}, {1.2f, 1.2f}, -8.1f)};
  const SteeringChoice choice = ChooseTargetX(At({0.0f, 0.0f}), obstacles);
  EXPECT_TRUE(choice.safe);
  // The leaf invites the worm to stay at x = 0. The blade reaches 0.6 to each side and the head
  // another 0.5, so a target more than 1 unit away shows that the leaf was given up for safety.
  EXPECT_GT(std::abs(choice.targetX), 1.0f);
}

TEST(SteeringChoice, WalledInReportsUnsafeButKeepsAChoice) {
  // The wall spans -5 to 5 and leaves no gap in the lane.
  const std::vector<SteeringObstacle> wall{Box(ObstacleKind::Killer, {0.0f, 4.0f}, {10.0f, 1.0f})};
  const SteeringChoice choice = ChooseTargetX(At({0.0f, 0.0f}), wall);
  EXPECT_FALSE(choice.safe);
  // Even without a way through, the caller gets a number it can steer by, not an infinity or NaN.
  EXPECT_TRUE(std::isfinite(choice.targetX));
}

// The worm's own reading of a finger (WormMovement): the sideways part of the unit vector from
// the head to the finger, clamped to 0.3, times the turning modifier, the speed and 1.2.
float LateralVelocityOf(glm::vec2 fingerOffset, float speed, float turningModifier) {
  // Only the sideways part of the unit vector counts, so a finger behind the head steers like one
  // ahead. A zero offset has no direction, which is why no row below uses a distance of 0.
  const float a = glm::normalize(fingerOffset).x;
  return std::clamp(a, -0.3f, 0.3f) * turningModifier * speed * 1.2f;
}

TEST(FingerOffset, SteersAtTheAskedSpeedAheadAndBehind) {
  const float speed = 31.5f;
  struct Row {
    float velocity, turning, distance, expected;
  };
  // The fastest sideways speed the worm can reach with turning 1.4: 0.3 * 1.4 * 31.5 * 1.2 =
  // 15.876.
  const float most = 0.3f * 1.4f * speed * 1.2f;
  // Reachable speeds must come back as asked, and the requests for 40 and -40 are held to the
  // limit. For a speed of 4 the unit vector needs a sideways part of 4 / (1.4 * 31.5 * 1.2), about
  // 0.076, which at distance 3 means an offset of about 0.227. With turning 0.7 the limit is
  // halved to 7.938, still enough for 3.
  for (const Row& r : {Row{0.0f, 1.4f, 3.0f, 0.0f}, Row{4.0f, 1.4f, 3.0f, 4.0f}, Row{-7.5f, 1.4f, 3.0f, -7.5f},
                       Row{-7.5f, 1.4f, -3.0f, -7.5f}, Row{3.0f, 0.7f, 3.0f, 3.0f},
                       Row{40.0f, 1.4f, 3.0f, most}, Row{-40.0f, 1.4f, 1.5f, -most}, Row{most, 1.4f, 3.0f, most}}) {
    const glm::vec2 offset = FingerOffsetFor(r.velocity, speed, r.turning, r.distance);
    // The forward distance is handed back as given, with its sign, so only x is worked out.
    EXPECT_FLOAT_EQ(offset.y, r.distance);
    EXPECT_NEAR(LateralVelocityOf(offset, speed, r.turning), r.expected, 1e-3f)
        << "velocity " << r.velocity << " turning " << r.turning << " distance " << r.distance;
    if (r.velocity == 0.0f) {
      EXPECT_EQ(offset.x, 0.0f) << "straight ahead";
    }
    // This holds for the row with distance -3 too: a finger behind the head must not be mirrored
    // to the other side.
    if (r.velocity < 0.0f) {
      EXPECT_LT(offset.x, 0.0f) << "left of the worm";
    }
  }
}

TEST(FingerOffset, LateralVelocityBringsTheHeadOnWithoutOvershoot) {
  // The speed is the remaining way times the last argument, held to the third: 0.5 * 8 = 4, while
  // -3 * 8 = -24 is cut to -15.
  EXPECT_FLOAT_EQ(LateralVelocityToward(0.0f, 0.0f, 15.0f, 8.0f), 0.0f);
  EXPECT_FLOAT_EQ(LateralVelocityToward(0.0f, 0.5f, 15.0f, 8.0f), 4.0f);
  EXPECT_FLOAT_EQ(LateralVelocityToward(0.0f, -3.0f, 15.0f, 8.0f), -15.0f);
  // One physics step at that speed never passes the target.
  const float v = LateralVelocityToward(1.0f, 1.1f, 15.0f, 8.0f);
  // With 0.1 to go the speed is 0.8, so a step of 0.02 s moves the head by 0.016. Each such step
  // covers at most 0.02 * 8 = 16 % of the remaining way, which is why it cannot overshoot.
  EXPECT_LE(1.0f + v * 0.02f, 1.1f);
}

}  // namespace
}  // namespace quimbly::bot
