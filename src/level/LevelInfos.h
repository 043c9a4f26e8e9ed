#pragma once
// A level block: the level designs that may serve one level number of a run.
#include <vector>

#include "level/LevelDetails.h"

namespace quimbly {

struct LevelInfos {
  std::vector<LevelDetails> levelsInThisBlock;

  // The first level at which the running sum of chances reaches `rolledChance`; a uniformly
  // drawn level when it never does (an under-filled block still yields a level). nullptr only
  // for an empty block.
  LevelPtr GetRandomLevel(int rolledChance) const;
};

}  // namespace quimbly
