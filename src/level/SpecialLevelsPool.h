#pragma once
// The special-level candidates by rarity for one special-level position of a run.
#include <functional>
#include <utility>
#include <vector>

#include "level/Level.h"
#include "game_flow/SpecialLevelRarity.h"

namespace quimbly {

struct SpecialLevelsPool {
  int commonSpecialLevelChance = 0;
  std::vector<LevelPtr> commonSpecialLevels;
  int rareSpecialLevelChance = 0;
  std::vector<LevelPtr> rareSpecialLevels;
  int legendarySpecialLevelChance = 0;  // read by nothing: legendary is what lies above common + rare
  std::vector<LevelPtr> legendarySpecialLevels;

  // Draws 0..100: common up to its chance (always, for a player without accessories), rare up to
  // common + rare, legendary above; then a uniform pick in that list, stepping to the next entry
  // when the pick is `excludingLevelID`. (nullptr, rarity) when the drawn list is empty.
  std::pair<LevelPtr, SpecialLevelRarity> GetSpecialLevelWithRarity(int excludingLevelID) const;
  std::pair<LevelPtr, SpecialLevelRarity> GetSpecialLevelWithRarity(int excludingLevelID,
                                                                    bool ownsAnyAccessoire) const;

  // Whether the player owns an accessory yet; the inventory sets it. Until then: true.
  static void SetAccessoireCheck(std::function<bool()> ownsAnyAccessoire);
};

}  // namespace quimbly
