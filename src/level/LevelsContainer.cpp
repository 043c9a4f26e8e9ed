#include "level/LevelsContainer.h"

#include <algorithm>

#include "platform/core/Random.h"

namespace quimbly {

LevelPtr LevelsContainer::GetNextLevel(int level) const {
  const int rolled = engine::Random::Range(0, 101);
  if (levelBlocks.empty()) return nullptr;
  // The spawner caps the number itself; clamping here keeps a stray 0 or a long run in range.
  const int index = std::clamp(level - 1, 0, static_cast<int>(levelBlocks.size()) - 1);
  return levelBlocks[static_cast<std::size_t>(index)].GetRandomLevel(rolled);
}

std::pair<LevelPtr, SpecialLevelRarity> LevelsContainer::GetSpecialLevelWithRarity(
    int excludingLevelID, int specialLevelIndex) const {
  if (specialLevelsPools.empty()) return {nullptr, SpecialLevelRarity::None};
  const int index =
      std::clamp(specialLevelIndex, 0, static_cast<int>(specialLevelsPools.size()) - 1);
  return specialLevelsPools[static_cast<std::size_t>(index)].GetSpecialLevelWithRarity(excludingLevelID);
}

}  // namespace quimbly
