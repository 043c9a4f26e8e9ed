#pragma once
// What the egg boxes cost (config/egg_boxes.json of the assets folder). The first common eggs are
// cheaper, in leaves, so that a new player gets a few accessories early; rare and legendary eggs
// are priced on their own. A broken file yields every problem as "<file>: <field>: <problem>".
#include <filesystem>
#include <string>
#include <vector>

#include "cosmetics/AccessoireRarity.h"
#include "cosmetics/EggBoxPrice.h"

namespace quimbly {

struct EggBoxesConfig {
  static constexpr const char* FILE = "config/egg_boxes.json";

  // Kept in step with the asset for scenes built without it.
  EggBoxPrice commonEggBoxPrice{Currency::Leaves, 300};
  int amountOfCommonEggsWithDiscount = 3;  // owned common accessories below which the discount holds
  int discountedPrice = 100;               // always in leaves
  EggBoxPrice rareEggBoxPrice{Currency::Gems, 60};
  EggBoxPrice legendaryEggBoxPrice{Currency::Gems, 150};

  // The price of the next egg of `rarity` for a player who owns `ownedCommonAccessoires` common
  // accessories. Rarities without a box of their own (Skin, Video) cost what a legendary one does.
  EggBoxPrice GetEggBoxPrice(AccessoireRarity rarity, int ownedCommonAccessoires) const;
};

struct EggBoxesConfigResult {
  EggBoxesConfig config;  // the defaults above when the file is broken
  std::vector<std::string> errors;

  explicit operator bool() const { return errors.empty(); }
  std::string Message() const;  // the errors, one per line

  static EggBoxesConfigResult Load(const std::filesystem::path& assetsDir);
  static EggBoxesConfigResult Parse(const std::string& text, const std::string& fileName = EggBoxesConfig::FILE);
};

}  // namespace quimbly
