/*
 * Builds picture paths for eggs and their shell halves from a rarity name and a suffix. Egg and
 * SkinEgg pick the name and WithShell adds the ending, so Egg(Rare, Top) gives
 * art/eggs/egg_rare_top.svg. AllFiles calls both, which keeps its list in step with the paths the
 * screens get.
 */
#include "cosmetics/EggArt.h"

namespace quimbly::egg_art {

namespace {

std::string WithShell(const std::string& stem, Shell shell) {
  switch (shell) {
    case Shell::Top:
      return stem + "_top.svg";
    case Shell::Bottom:
      return stem + "_bottom.svg";
    default:
      return stem + ".svg";
  }
}

}  // namespace

std::string Egg(AccessoireRarity rarity, Shell shell) {
  const char* name = "legendary";
  if (rarity == AccessoireRarity::Common) name = "common";
  if (rarity == AccessoireRarity::Rare) name = "rare";
  if (rarity == AccessoireRarity::Video) name = "video";
  return WithShell(std::string("art/eggs/egg_") + name, shell);
}

std::string SkinEgg(Rarity rarity, Shell shell) {
  const char* name = rarity == Rarity::Common ? "common" : rarity == Rarity::Rare ? "rare" : "legendary";
  return WithShell(std::string("art/eggs/skin_egg_") + name, shell);
}

// Gives 5 fixed pictures plus 4 eggs and 3 skin eggs for each of 3 shells: 26 paths. A new rarity
// or shell must be added to these loops too.
std::vector<std::string> AllFiles() {
  std::vector<std::string> files{ROCK, SOLD_OUT_ROCK, SOLD_OUT_SIGN, OPEN_PROMPT, BACKGROUND};
  for (Shell shell : {Shell::Whole, Shell::Top, Shell::Bottom}) {
    for (AccessoireRarity r :
         {AccessoireRarity::Common, AccessoireRarity::Rare, AccessoireRarity::Legendary, AccessoireRarity::Video})
      files.push_back(Egg(r, shell));
    for (Rarity r : {Rarity::Common, Rarity::Rare, Rarity::Legendary}) files.push_back(SkinEgg(r, shell));
  }
  return files;
}

}  // namespace quimbly::egg_art
