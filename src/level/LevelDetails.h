#pragma once
// A level design in a level block, with its percentage weight in the block's draw.
#include "level/Level.h"

namespace quimbly {

struct LevelDetails {
  LevelPtr level;
  int chanceToEncounter = 0;
};

}  // namespace quimbly
