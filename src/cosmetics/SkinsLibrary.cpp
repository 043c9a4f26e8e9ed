/*
 * Searches the catalogue from front to back, so the first match wins if several skins share an ID
 * or level.
 */
#include "cosmetics/SkinsLibrary.h"

#include <string>

#include "platform/core/Log.h"

namespace quimbly {

Skin SkinsLibrary::GetSkinWithID(int ID) const {
  for (const Skin& skin : skins)
    if (skin.skinID == ID) return skin;
  engine::Log::Error("There is no skin with ID = " + std::to_string(ID) + ". Returning standart one");
  return skins.empty() ? Skin{} : skins.front();
}

Skin SkinsLibrary::GetSkinWithLevelID(int levelID) const {
  for (const Skin& skin : skins)
    if (skin.bossLevelID == levelID) return skin;
  // Unlike GetSkinWithID, a miss is not logged and doesn't fall back to the standard skin.
  return Skin{};
}

std::vector<int> SkinsLibrary::GetSkinsOfRarity(Rarity rarity) const {
  std::vector<int> ids;
  for (const Skin& skin : skins)
    if (skin.rarity == rarity && skin.canBeObtained) ids.push_back(skin.skinID);
  return ids;
}

}  // namespace quimbly
