#pragma once
// The level catalogue: which level designs serve which level number, the special-level pools,
// and the safe and tutorial modules.
#include <utility>
#include <vector>

#include "level/LevelInfos.h"
#include "level/SpecialLevelsPool.h"

namespace quimbly {

struct LevelsContainer {
  std::vector<LevelInfos> levelBlocks;  // block n-1 serves the n-th regular level; the last, all later
  std::vector<SpecialLevelsPool> specialLevelsPools;  // pool k serves the (k+1)-th special level
  engine::Template safeModule;
  engine::Template tutorialModule;

  // Draws 0..100 and asks block `level` - 1 (`level` counts from 1; clamped to the blocks).
  LevelPtr GetNextLevel(int level) const;
  // Asks pool `specialLevelIndex`, clamped to the last pool.
  std::pair<LevelPtr, SpecialLevelRarity> GetSpecialLevelWithRarity(int excludingLevelID,
                                                                    int specialLevelIndex) const;
};

}  // namespace quimbly
