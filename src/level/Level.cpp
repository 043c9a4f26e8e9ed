/*
 * Picks modules of a level by weight, by plain index or by position. Results are references into
 * levelModules or the shared empty entry, so they must not outlive the level.
 */
#include "level/Level.h"

#include <algorithm>

#include "platform/core/Random.h"

namespace quimbly {

const ModuleEntry& Level::GetRandomLevelModuleExcluding(const std::vector<std::string>& spawnedModulesIDs,
                                                        bool getFirstModule) const {
  if (getFirstModule) return levelModules.empty() ? ModuleEntry::Empty() : levelModules.front();

  auto excluded = [&](const ModuleEntry& entry) {
    return std::find(spawnedModulesIDs.begin(), spawnedModulesIDs.end(), entry.moduleID) !=
           spawnedModulesIDs.end();
  };
  int sum = 0;
  for (const ModuleEntry& entry : levelModules)
    if (!excluded(entry)) sum += entry.chanceToEncounter;
  const int rolled = engine::Random::Range(0, sum + 1);
  int total = 0;
  for (const ModuleEntry& entry : levelModules) {
    if (excluded(entry)) continue;
    // With weights 30 and 70 a roll of 30 stops at the first entry and 31 goes on to the second.
    // When all entries are excluded the loop picks nothing and the empty entry is returned.
    if (entry.chanceToEncounter + total >= rolled) return entry;
    total += entry.chanceToEncounter;
  }
  return ModuleEntry::Empty();
}

int Level::GetRandomIndex() const {
  return engine::Random::Range(0, static_cast<int>(levelModules.size()));
}

const ModuleEntry& Level::GetCurrentModule(int index) const {
  if (index < 0 || index >= static_cast<int>(levelModules.size())) return ModuleEntry::Empty();
  return levelModules[static_cast<std::size_t>(index)];
}

}  // namespace quimbly
