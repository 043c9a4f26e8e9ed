#pragma once
// The tail scales of a run in the order they follow each other (assets/config/tail_scales.json).
// Loading checks every scale and names each fault by file and field, so a broken list stops the
// game at start and fails `quimbly --check-assets`.
#include <string>
#include <vector>

#include "rewards/WormScaleConfig.h"

namespace quimbly {

class WormScaleConfigsCollection {
 public:
  static constexpr const char* ASSET = "config/tail_scales.json";
  static constexpr int MAX_MARK_GEMS = 10;    // gem pictures a mark can carry
  static constexpr int MAX_CHEST_GEMS = 100;  // rubies a chest can pour
  static constexpr int MAX_SCALE_SIZE = 200;

  std::vector<WormScaleConfig> wormScaleConfigs;

  // Element min(index, last): past the end the last scale repeats. An empty collection gives a
  // default scale (loading refuses one, so only a hand-built collection can be empty).
  const WormScaleConfig& GetWormScaleConfig(int index) const;
  // Gems in a chest of that rarity: the first scale awarding it says; 0 when none does.
  int GetWormScaleChestRubiesCount(ScaleChestRarity rarity) const;

  // False with every fault in `errors` ("<file>: <field>: <problem>"). A relative path is taken
  // under the assets folder; `fileName` is how the faults name the file.
  static bool Load(const std::string& path, WormScaleConfigsCollection& out, std::vector<std::string>& errors);
  static bool Parse(const std::string& text, const std::string& fileName, WormScaleConfigsCollection& out,
                    std::vector<std::string>& errors);
};

const char* ScaleChestRarityName(ScaleChestRarity rarity);

}  // namespace quimbly
