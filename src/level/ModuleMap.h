#pragma once
// A level module drawn in Tiled (.tmj): its objects in module space (x = 0 at the centre, y = 0
// at the near edge, 1 unit = 32 px) and the map's own properties, turned into a template whose
// root is built by the level behaviour's root builder and whose children by the obstacle registry.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "level/ObstacleRegistry.h"
#include "platform/core/Scene.h"

namespace quimbly {

class ObstacleClassTable;

struct ModuleMapData {
  static constexpr int PIXELS_PER_UNIT = 32;
  // The first and last units of a module, kept free of anything that kills (the checker enforces it).
  static constexpr float ENTRY_EXIT_ZONE = 2.0f;
  std::string file;              // asset path, for messages
  float width = 0.0f;            // world units
  float height = 0.0f;
  std::string moduleRoot = "LevelModule";  // or "SafeLevelModule"
  PropertyBag properties;        // the map's own properties (the module root's data)
  std::vector<MapObject> objects;
  std::vector<std::string> objectPaths;  // "object 12 \"Left spade\"" (Tiled's id and name) per object, for messages
};
using ModuleMapPtr = std::shared_ptr<const ModuleMapData>;

struct ModuleMapResult {
  ModuleMapPtr map;                 // set whenever the file could be read as a map
  std::vector<std::string> errors;  // "<file>: <field>: <problem>"
  explicit operator bool() const { return map != nullptr && errors.empty(); }
};

class ModuleMap {
 public:
  using RootBuilder = std::function<void(engine::GameObject& root, const ModuleMapData& map)>;
  // The level behaviour's part of every module: LevelModule or SafeLevelModule on the root.
  static void SetRootBuilder(RootBuilder builder);
  static RootBuilder CurrentRootBuilder();

  static ModuleMapResult Parse(const std::string& text, const std::string& file);
  // `assetPath` relative to `assetsDir` ("levels/meadow_a.tmj").
  static ModuleMapResult Load(const std::string& assetPath, const std::filesystem::path& assetsDir);

  // Classes, properties, placement and art of the map against the designer's table.
  static void Validate(const ModuleMapData& map, const ObstacleClassTable& table,
                       const std::filesystem::path& assetsDir, std::vector<std::string>& errors);

  static engine::Template MakeTemplate(ModuleMapPtr map);
  // What the template does: the root builder, then one child per object built by its class.
  static void Build(engine::GameObject& root, const ModuleMapData& map);
};

}  // namespace quimbly
