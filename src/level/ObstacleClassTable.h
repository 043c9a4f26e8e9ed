#pragma once
// The designer's table of map classes (assets/config/obstacle_classes.json): the properties each
// class takes, with the checks the registry's specs cannot express (permitted values, ranges,
// art paths), and the art files each class draws.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "level/ObstacleRegistry.h"

namespace quimbly {

struct PropertyRule {
  PropertySpec propertySpec;
  std::vector<std::string> allowed;  // permitted string values; empty: any
  std::optional<double> min;
  std::optional<double> max;
  bool art = false;  // a string naming an art file of the assets folder
};

struct ClassRules {
  std::string name;
  std::vector<PropertyRule> properties;
  std::vector<std::string> art;  // files the class draws by default
  bool kills = false;            // can kill the worm: kept out of a module's entry and exit zones
  const PropertyRule* Find(const std::string& property) const;
};

class ObstacleClassTable {
 public:
  static constexpr const char* FILE = "config/obstacle_classes.json";

  std::vector<PropertyRule> common;            // allowed on every object
  std::vector<PropertyRule> moduleProperties;  // map-level properties (the module root)
  std::map<std::string, ClassRules> classes;

  const ClassRules* Find(const std::string& className) const;
  const PropertyRule* FindCommon(const std::string& property) const;

  // Fills `out`; every problem is appended to `errors` as "<file>: <field>: <problem>".
  static bool Parse(const std::string& text, const std::string& file, ObstacleClassTable& out,
                    std::vector<std::string>& errors);
  static bool Load(const std::filesystem::path& assetsDir, ObstacleClassTable& out,
                   std::vector<std::string>& errors);
};

const char* PropertyTypeName(PropertySpec::Type type);

}  // namespace quimbly
