/*
 * Answers ID and rarity queries by scanning the accessory vectors; pointers returned for IDs hold
 * only while those vectors are neither reallocated nor replaced.
 */
#include "cosmetics/AccessoiresLibrary.h"

namespace quimbly {

namespace {
const Accessoire* FindById(const std::vector<Accessoire>& list, int id) {
  for (const Accessoire& a : list)
    if (a.accessoireID == id) return &a;
  return nullptr;
}
}  // namespace

const Accessoire* AccessoiresLibrary::GetAccessoireWithID(int id) const {
  // Entries default to ID -1, so a search could otherwise match an unset one.
  return id == -1 ? nullptr : FindById(allAccessoires, id);
}

const Accessoire* AccessoiresLibrary::GetSkinRelatedAccessoireWithID(int id) const {
  return FindById(skinsRelatedAccessoires, id);
}

std::vector<int> AccessoiresLibrary::GetAccessoiresOfRarity(AccessoireRarity rarity) const {
  // Stays empty when no collectible has this rarity.
  std::vector<int> ids;
  for (const Accessoire& a : allAccessoires)
    if (a.accessoireRarity == rarity) ids.push_back(a.accessoireID);
  return ids;
}

}  // namespace quimbly
