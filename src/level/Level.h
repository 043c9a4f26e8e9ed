#pragma once
// One level design: the modules it is made of, with their weights, and whether it is dark or flooded.
#include <memory>
#include <string>
#include <vector>

#include "level/ModuleEntry.h"

namespace quimbly {

struct Level {
  std::string name;  // key in the catalogue file
  int levelLengthInModules = 0;
  std::vector<ModuleEntry> levelModules;
  bool darkness = false;
  bool flood = false;
  int levelID = 0;

  // The first entry when `getFirstModule`; otherwise a weighted draw among the entries whose
  // moduleID is not in `spawnedModulesIDs`. The empty entry when nothing is left.
  const ModuleEntry& GetRandomLevelModuleExcluding(const std::vector<std::string>& spawnedModulesIDs,
                                                   bool getFirstModule) const;
  // A uniformly drawn index into levelModules, weights ignored.
  int GetRandomIndex() const;
  // The entry at `index`; the empty entry when out of range.
  const ModuleEntry& GetCurrentModule(int index) const;
};

using LevelPtr = std::shared_ptr<const Level>;

}  // namespace quimbly
