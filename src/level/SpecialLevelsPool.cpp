/*
 * Draws a special level in two steps, first a rarity and then an entry of that rarity's list. The
 * shorter overload asks the shared accessory check and passes the answer to the longer one, which
 * does the drawing.
 */
#include "level/SpecialLevelsPool.h"

#include "platform/core/Random.h"

namespace quimbly {

namespace {
// One check shared by all pools, created on first use.
std::function<bool()>& AccessoireCheck() {
  static std::function<bool()> check;
  return check;
}
}  // namespace

void SpecialLevelsPool::SetAccessoireCheck(std::function<bool()> ownsAnyAccessoire) {
  AccessoireCheck() = std::move(ownsAnyAccessoire);
}

std::pair<LevelPtr, SpecialLevelRarity> SpecialLevelsPool::GetSpecialLevelWithRarity(
    int excludingLevelID) const {
  const auto& check = AccessoireCheck();
  return GetSpecialLevelWithRarity(excludingLevelID, check ? check() : true);
}

std::pair<LevelPtr, SpecialLevelRarity> SpecialLevelsPool::GetSpecialLevelWithRarity(
    int excludingLevelID, bool ownsAnyAccessoire) const {
  const int rolled = engine::Random::Range(0, 101);
  SpecialLevelRarity rarity = SpecialLevelRarity::Legendary;
  const std::vector<LevelPtr>* list = &legendarySpecialLevels;
  // Both limits are inclusive: with chances 60 and 30, a roll of 60 is common, 61 to 90 rare and
  // 91 to 100 legendary.
  if (rolled <= commonSpecialLevelChance || !ownsAnyAccessoire) {
    rarity = SpecialLevelRarity::Common;
    list = &commonSpecialLevels;
  } else if (rolled <= commonSpecialLevelChance + rareSpecialLevelChance) {
    rarity = SpecialLevelRarity::Rare;
    list = &rareSpecialLevels;
  }
  // Must precede the pick, which needs a count above zero for its range and remainder.
  if (list->empty()) return {nullptr, rarity};
  const int count = static_cast<int>(list->size());
  int index = engine::Random::Range(0, count);
  const LevelPtr& drawn = (*list)[static_cast<std::size_t>(index)];
  // One step to the next entry, no second comparison: a one-level list keeps its level.
  if (drawn && drawn->levelID == excludingLevelID) index = (index + 1) % count;
  return {(*list)[static_cast<std::size_t>(index)], rarity};
}

}  // namespace quimbly
