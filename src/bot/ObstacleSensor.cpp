/*
 * Turns the scene's obstacles and prizes into the rectangles, kinds, values and speeds that
 * steering works with. Rescan decides which objects are tracked and what they are, Update measures
 * where they are, and Collect copies out those near enough in height. A newly tracked object is
 * not reported until an Update has measured it.
 */
#include "bot/ObstacleSensor.h"

#include <algorithm>

#include "level/Obstacle.h"
#include "level/Obstacle_Alert.h"
#include "level/Obstacle_Cut.h"
#include "level/Obstacle_Deadly.h"
#include "level/Obstacle_Drown.h"
#include "level/Obstacle_Food.h"
#include "level/Obstacle_Gem.h"
#include "level/Obstacle_Push.h"
#include "level/Obstacle_Slow.h"
#include "level/Obstacle_Tutorial.h"
#include "level/ObjectToCarry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider2D.h"

namespace quimbly::bot {

namespace {
// With the head at y 10, an obstacle whose top is at 8.6 is still reported and one at 8.4 is not.
constexpr float BEHIND = 1.5f;  // obstacles this far behind the head may still meet the body

// The union of the obstacle's enabled colliders; false when it has none.
bool CurrentBounds(const engine::Component& obstacle, engine::Bounds2D& out) {
  bool any = false;
  for (const auto& component : obstacle.gameObject().components()) {
    const auto* collider = dynamic_cast<const engine::Collider2D*>(component.get());
    if (!collider || !collider->isActiveAndEnabled()) continue;
    const engine::Bounds2D b = collider->bounds();
    // The first collider overwrites `out`, so whatever the caller left there cannot stretch the
    // union.
    if (!any) {
      out = b;
      any = true;
    } else {
      out.min = glm::min(out.min, b.min);
      out.max = glm::max(out.max, b.max);
    }
  }
  return any;
}
}  // namespace

// The first matching type decides. An obstacle of no listed type gives false, and Rescan then
// leaves it untracked.
bool Classify(const Obstacle& obstacle, ObstacleClassification& out) {
  out = {};
  if (const auto* food = dynamic_cast<const Obstacle_Food*>(&obstacle)) {
    out.kind = food->Swaped() ? ObstacleKind::Gem : ObstacleKind::Leaf;
    // At least 1, so food with a weight of zero or less still has a positive value.
    out.value = static_cast<float>(std::max(1, food->pointsWeight));
  } else if (const auto* gem = dynamic_cast<const Obstacle_Gem*>(&obstacle)) {
    out.kind = ObstacleKind::Gem;
    out.value = static_cast<float>(std::max(1, gem->pointsWeight));
  } else if (const auto* blade = dynamic_cast<const Obstacle_Alert*>(&obstacle)) {
    out.kind = ObstacleKind::Killer;
    // Read at scan time: a blade released later counts as falling from the next Rescan on.
    out.falling = blade->allowedToMove;
  } else if (const auto* cut = dynamic_cast<const Obstacle_Cut*>(&obstacle)) {
    out.kind = ObstacleKind::Killer;
    out.animated = cut->animator.Get() != nullptr;
  } else if (dynamic_cast<const Obstacle_Deadly*>(&obstacle) || dynamic_cast<const Obstacle_Tutorial*>(&obstacle) ||
             dynamic_cast<const Obstacle_Drown*>(&obstacle)) {
    out.kind = ObstacleKind::Killer;
  } else if (dynamic_cast<const Obstacle_Push*>(&obstacle)) {
    out.kind = ObstacleKind::Bumper;
  } else if (dynamic_cast<const Obstacle_Slow*>(&obstacle)) {
    out.kind = ObstacleKind::Slime;
  } else {
    return false;
  }
  return true;
}

bool ClassifyPrize(const ObjectToCarry& prize, ObstacleClassification& out) {
  out = {};
  // A prize already touched or dropped is refused, so the next Rescan stops tracking it.
  if (prize.colliderTriggered || prize.IsDropped()) return false;
  out.kind = ObstacleKind::Gem;
  out.value = PRIZE_VALUE;
  return true;
}

// The new list is built in `scratch` and swapped in, so objects no longer found fall away while
// known ones keep their measured area. The swap also lets both vectors keep their capacity from
// scan to scan.
void ObstacleSensor::Rescan(engine::Scene& scene) {
  scratch.clear();
  auto track = [this](engine::Component* component, const ObstacleClassification& classification) {
    auto known =
        std::find_if(tracks.begin(), tracks.end(), [&](const Track& t) { return t.obstacle.Get() == component; });
    if (known != tracks.end()) {
      known->classification = classification;  // a leaf may have turned into a gem
      scratch.push_back(*known);
    } else {
      scratch.push_back({component, classification, {}, false});
    }
  };
  scene.FindObjectsOfType(found, false);
  for (Obstacle* obstacle : found) {
    ObstacleClassification classification;
    if (obstacle->gameObject().IsDestroying() || !Classify(*obstacle, classification)) continue;
    track(obstacle, classification);
  }
  scene.FindObjectsOfType(foundPrizes, false);
  for (ObjectToCarry* prize : foundPrizes) {
    ObstacleClassification classification;
    if (prize->gameObject().IsDestroying() || !ClassifyPrize(*prize, classification)) continue;
    track(prize, classification);
  }
  tracks.swap(scratch);
}

void ObstacleSensor::Update() {
  for (Track& t : tracks) {
    const engine::Component* obstacle = t.obstacle.Get();
    if (!obstacle || !obstacle->isActiveAndEnabled()) continue;
    engine::Bounds2D now;
    if (!CurrentBounds(*obstacle, now)) continue;
    // An animated cutter's area only grows, until it covers the whole sweep: seen at x 0 to 1 and
    // later at 2 to 3, it counts as 0 to 3. Steering thus avoids places the blade will swing back
    // to. Everything else takes its current bounds.
    if (t.classification.animated && t.hasArea) {
      t.area.min = glm::min(t.area.min, now.min);
      t.area.max = glm::max(t.area.max, now.max);
    } else {
      t.area = now;
    }
    t.hasArea = true;
  }
}

void ObstacleSensor::Collect(glm::vec2 head, float lookAhead, float forwardSpeed,
                             std::vector<SteeringObstacle>& out) const {
  out.clear();
  // A falling blade comes to meet the worm, so it must be noticed from further off. With a forward
  // speed of 4, a fall of 2 and a look-ahead of 12, the worm needs 3 seconds, in which the blade
  // drops 6: the factor 1.5 gives a reach of 18. A worm that is not moving forward gets 1, which
  // avoids dividing by zero.
  const float closing = forwardSpeed > 0.0f ? (forwardSpeed + Obstacle_Alert::MOVING_SPEED) / forwardSpeed : 1.0f;
  for (const Track& t : tracks) {
    const engine::Component* obstacle = t.obstacle.Get();
    if (!obstacle || !t.hasArea || !obstacle->isActiveAndEnabled() || obstacle->gameObject().IsDestroying()) continue;
    const float reach = t.classification.falling ? lookAhead * closing : lookAhead;
    // Compares the near and far edges rather than the centre, so a tall obstacle stays in while
    // any part of it is within the band.
    if (t.area.max.y < head.y - BEHIND || t.area.min.y > head.y + reach) continue;
    SteeringObstacle o;
    o.kind = t.classification.kind;
    o.area = t.area;
    o.value = t.classification.value;
    // Negative because y grows in the direction of travel and the blade moves against it.
    o.velocityY = t.classification.falling ? -Obstacle_Alert::MOVING_SPEED : 0.0f;
    out.push_back(o);
  }
}

}  // namespace quimbly::bot
