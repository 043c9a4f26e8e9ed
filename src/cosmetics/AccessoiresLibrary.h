#pragma once
// The accessory catalogue: the collectible accessories and those tied to skins.
#include <vector>

#include "cosmetics/Accessoire.h"
#include "cosmetics/AccessoireRarity.h"

namespace quimbly {

struct AccessoiresLibrary {
  std::vector<Accessoire> allAccessoires;           // IDs 1, 2, 3 ... (wardrobe slot ID - 1)
  std::vector<Accessoire> skinsRelatedAccessoires;  // never collected on their own

  // None for -1 (nothing searched) or an ID no entry has.
  const Accessoire* GetAccessoireWithID(int id) const;
  const Accessoire* GetSkinRelatedAccessoireWithID(int id) const;
  // Every collectible of that rarity, owned or not, in catalogue order.
  std::vector<int> GetAccessoiresOfRarity(AccessoireRarity rarity) const;
};

}  // namespace quimbly
