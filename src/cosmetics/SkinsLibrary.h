#pragma once
// The skin catalogue. Element 0 is the standard skin, what a lookup that misses falls back to.
#include <vector>

#include "cosmetics/Rarity.h"
#include "cosmetics/Skin.h"

namespace quimbly {

struct SkinsLibrary {
  std::vector<Skin> skins;

  // The first skin with that ID; otherwise the standard one, with an error in the log (an empty
  // record when the catalogue is empty).
  Skin GetSkinWithID(int ID) const;
  // The skin the special level `levelID` gives; an empty record (skinID 0) for any other level.
  Skin GetSkinWithLevelID(int levelID) const;
  // IDs of the obtainable skins of that rarity, in catalogue order.
  std::vector<int> GetSkinsOfRarity(Rarity rarity) const;
};

}  // namespace quimbly
