/*
 * Slows the worm while its body colliders are in slime. Each area counts its own entries and
 * exits, and a shared list of enabled areas lets the last exit from one ask whether another still
 * holds the worm before the slow is lifted.
 */
#include "level/Obstacle_Slow.h"

#include <algorithm>
#include <vector>

#include "worm/WormController.h"

namespace quimbly {

namespace {
// The slime areas currently enabled, so that an exit can tell whether the worm is still in slime.
std::vector<const Obstacle_Slow*>& EnabledAreas() {
  static std::vector<const Obstacle_Slow*> areas;
  return areas;
}
}  // namespace

void Obstacle_Slow::OnEnable() { EnabledAreas().push_back(this); }

// The list holds raw pointers, so an area has to leave it before it is destroyed.
void Obstacle_Slow::OnDisable() { std::erase(EnabledAreas(), this); }

bool Obstacle_Slow::AnotherAreaHoldsTheWorm(const Obstacle_Slow* except) {
  const auto& areas = EnabledAreas();
  return std::any_of(areas.begin(), areas.end(),
                     [except](const Obstacle_Slow* a) { return a != except && a->collidersEntered > 0; });
}

void Obstacle_Slow::OnTriggerEnter2D(engine::Collider2D& other) {
  if (!IsPlayer(other)) return;
  ++collidersEntered;
  if (WormController* worm = FindWormController(other)) worm->Slow(slowModifier);
}

void Obstacle_Slow::OnTriggerExit2D(engine::Collider2D& other) {
  if (!IsPlayer(other)) return;
  --collidersEntered;
  // Leaving one area while another still counts 1 keeps the slow; the last exit from that other
  // area then discards it.
  if (collidersEntered != 0 || AnotherAreaHoldsTheWorm(this)) return;
  if (WormController* worm = FindWormController(other)) worm->DiscardSlow();
}

}  // namespace quimbly
