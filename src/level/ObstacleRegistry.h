#pragma once
// Maps the class names used in level maps to the components that build them, so a designer can
// place any obstacle in Tiled and set its fields through custom properties.
#include <functional>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include <glm/vec2.hpp>

namespace engine {
class GameObject;
}

namespace quimbly {

// A custom property of a map object, as Tiled stores it.
using PropertyValue = std::variant<bool, int, float, std::string>;

struct PropertyBag {
  std::map<std::string, PropertyValue> values;

  bool Has(const std::string& name) const { return values.count(name) != 0; }
  // Typed reads; a missing property gives `fallback`. Ints read as floats where a float is asked.
  bool GetBool(const std::string& name, bool fallback) const;
  int GetInt(const std::string& name, int fallback) const;
  float GetFloat(const std::string& name, float fallback) const;
  std::string GetString(const std::string& name, const std::string& fallback) const;
};

// What a property of an obstacle class must be; the checker validates maps against it.
struct PropertySpec {
  enum class Type { Bool, Int, Float, String };
  std::string name;
  Type type = Type::Float;
  bool required = false;
};

// One placed map object: its class, its rectangle or point in module space (world units, y up,
// relative to the module's origin), its rotation in degrees and its custom properties.
struct MapObject {
  std::string className;
  std::string name;
  glm::vec2 position{0.0f};  // centre of the rectangle, or the point
  glm::vec2 size{0.0f};      // zero for points
  float rotation = 0.0f;     // degrees, counter-clockwise
  bool flipX = false;
  PropertyBag properties;
};

struct ObstacleClass {
  std::string name;                    // the class name in the map, e.g. "Obstacle_Food"
  std::vector<PropertySpec> properties;
  // Builds the obstacle onto `object` (already placed, parented to the module root).
  std::function<void(engine::GameObject& object, const MapObject& source)> build;
};

class ObstacleRegistry {
 public:
  static ObstacleRegistry& Instance();

  void Register(ObstacleClass obstacleClass);
  void Unregister(const std::string& name);
  const ObstacleClass* Find(const std::string& name) const;
  std::vector<std::string> Names() const;

 private:
  std::map<std::string, ObstacleClass> classes_;
};

}  // namespace quimbly
