/*
 * Picks a level of a block by weighted draw.
 */
#include "level/LevelInfos.h"

#include "platform/core/Random.h"

namespace quimbly {

LevelPtr LevelInfos::GetRandomLevel(int rolledChance) const {
  int sum = 0;
  for (const LevelDetails& details : levelsInThisBlock) {
    sum += details.chanceToEncounter;
    // With chances 30 and 50, a roll of 31 passes the first (30) and takes the second (80).
    if (sum >= rolledChance) return details.level;
  }
  if (levelsInThisBlock.empty()) return nullptr;
  const int index = engine::Random::Range(0, static_cast<int>(levelsInThisBlock.size()));
  return levelsInThisBlock[static_cast<std::size_t>(index)].level;
}

}  // namespace quimbly
