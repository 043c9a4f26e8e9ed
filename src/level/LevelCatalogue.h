#pragma once
// Loads the level catalogue (assets/config/levels.json) with every module map it names, and
// checks it: a broken catalogue yields every problem as "<file>: <field>: <problem>" and no
// container, so the game refuses to start on it.
#include <filesystem>
#include <map>
#include <set>
#include <memory>
#include <string>
#include <vector>

#include "level/LevelsContainer.h"
#include "level/ModuleMap.h"

namespace quimbly {

struct CatalogueResult {
  std::shared_ptr<const LevelsContainer> container;  // only when there is no error
  std::map<std::string, LevelPtr> levels;             // every level design, by name
  std::map<std::string, ModuleMapPtr> maps;           // every map read, by asset path
  std::set<std::string> namedMaps;                    // every map the catalogue names, read or broken
  std::vector<std::string> errors;
  std::vector<std::string> warnings;

  explicit operator bool() const { return container != nullptr; }
  std::string Message() const;  // the errors, one per line
};

class LevelCatalogue {
 public:
  static constexpr const char* FILE = "config/levels.json";
  static constexpr float MODULE_LENGTH = 50.0f;
  static constexpr float MODULE_WIDTH = 10.0f;

  // `makeVisuals` creates the sprites and materials (they read the art through the engine's
  // assets folder); without it entries carry the art paths only.
  static CatalogueResult Load(const std::filesystem::path& assetsDir, bool makeVisuals = true);
  // The game's catalogue from the assets folder; errors are logged as well.
  static CatalogueResult LoadOrError();
};

}  // namespace quimbly
