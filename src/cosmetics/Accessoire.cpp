/*
 * Finds accessories by ID with a linear scan, returning pointers into the library's own lists, or
 * null when nothing matches.
 */
#include "cosmetics/Accessoire.h"

namespace quimbly {

namespace {
const Accessoire* FindById(const std::vector<Accessoire>& list, int id) {
  // If IDs repeat, the earliest entry wins.
  for (const Accessoire& a : list)
    if (a.accessoireID == id) return &a;
  return nullptr;
}
}  // namespace

const Accessoire* AccessoiresLibrary::GetAccessoireWithID(int id) const {
  return id == -1 ? nullptr : FindById(allAccessoires, id);
}

const Accessoire* AccessoiresLibrary::GetSkinRelatedAccessoireWithID(int id) const {
  return FindById(skinsRelatedAccessoires, id);
}

}  // namespace quimbly
