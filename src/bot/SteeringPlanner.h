#pragma once
// The bot's steering choice: given the worm's head and what lies ahead of it, where across the
// column to go, and where to hold the finger so the worm goes there. Pure functions of their
// inputs, so they can be tried on small hand-made situations.
#include <span>

#include <glm/vec2.hpp>

#include "platform/physics/Bounds2D.h"

namespace quimbly::bot {

enum class ObstacleKind {
  Leaf,    // attracts: food
  Gem,     // attracts more: gems pay the revives
  Killer,  // repels: cutting tools, spikes, the tutorial block, water
  Bumper,  // repels less: pushes but does not hurt
  Slime,   // mildly avoided: slows
};

struct SteeringObstacle {
  ObstacleKind kind = ObstacleKind::Killer;
  engine::Bounds2D area;  // world box it occupies, or sweeps when it is animated
  float velocityY = 0.0f;  // world units per second (flying blades come down the column)
  float value = 1.0f;      // points of a leaf or gem
};

struct SteeringSituation {
  glm::vec2 head{0.0f};          // the worm's root, world units
  float forwardSpeed = 7.875f;   // units per second toward +y
  float lateralSpeed = 15.876f;  // most units per second sideways
  float laneHalfWidth = 3.4f;    // the head stays within this distance of the column's centre
  float lookAhead = 9.0f;        // units ahead of the head that are considered
  float headRadius = 0.5f;
  float clearance = 0.45f;       // room kept from anything that repels, beyond the head
  float previousTargetX = 0.0f;  // last frame's choice, to keep from dithering between ties
};

struct SteeringChoice {
  float targetX = 0.0f;
  bool safe = true;        // false when every lane ahead meets something that repels
  float pickups = 0.0f;    // points the chosen lane is expected to collect
};

SteeringChoice ChooseTargetX(const SteeringSituation& situation, std::span<const SteeringObstacle> obstacles);

// Where the finger goes, relative to the head, so that the worm moves sideways at `lateralVelocity`
// units per second. The worm steers by the sideways part of the unit vector from its head to the
// finger (saturating at 0.3, times the turning modifier, times its speed and 1.2); `distance` is
// how far ahead (or behind, when negative) of the head the finger is held.
glm::vec2 FingerOffsetFor(float lateralVelocity, float speed, float turningModifier, float distance);

// The sideways speed that brings the head from `x` to `targetX` without overshooting.
float LateralVelocityToward(float x, float targetX, float maxLateralSpeed, float gain);

}  // namespace quimbly::bot
