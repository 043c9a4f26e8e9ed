/*
 * Ends the run through the worm's TutorialDeath instead of Die.
 */
#include "level/Obstacle_Tutorial.h"

#include "worm/WormController.h"

namespace quimbly {

void Obstacle_Tutorial::InfluenceWorm(WormController& worm) { worm.TutorialDeath(); }

}  // namespace quimbly
