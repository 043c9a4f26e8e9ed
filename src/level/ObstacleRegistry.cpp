/*
 * Reads typed values from a map object's properties and keeps the obstacle classes by name. A
 * getter looks the name up and asks the variant for the wanted type, so a missing property and one
 * of the wrong type both end in the caller's fallback. The registry is one shared instance:
 * Register fills it and Find hands out pointers into it.
 */
#include "level/ObstacleRegistry.h"

#include <utility>

namespace quimbly {

bool PropertyBag::GetBool(const std::string& name, bool fallback) const {
  auto it = values.find(name);
  if (it == values.end()) return fallback;
  if (const bool* b = std::get_if<bool>(&it->second)) return *b;
  return fallback;
}

// No conversion from float: a stored 2.0f gives the fallback, not 2.
int PropertyBag::GetInt(const std::string& name, int fallback) const {
  auto it = values.find(name);
  if (it == values.end()) return fallback;
  if (const int* i = std::get_if<int>(&it->second)) return *i;
  return fallback;
}

float PropertyBag::GetFloat(const std::string& name, float fallback) const {
  auto it = values.find(name);
  if (it == values.end()) return fallback;
  if (const float* f = std::get_if<float>(&it->second)) return *f;
  // Tiled writes a whole number into a float property when the designer types one.
  if (const int* i = std::get_if<int>(&it->second)) return static_cast<float>(*i);
  return fallback;
}

std::string PropertyBag::GetString(const std::string& name, const std::string& fallback) const {
  auto it = values.find(name);
  if (it == values.end()) return fallback;
  if (const std::string* s = std::get_if<std::string>(&it->second)) return *s;
  return fallback;
}

ObstacleRegistry& ObstacleRegistry::Instance() {
  static ObstacleRegistry registry;
  return registry;
}

void ObstacleRegistry::Register(ObstacleClass obstacleClass) {
  // Registering a name again replaces it, so registration can run more than once.
  std::string key = obstacleClass.name;
  // The key is a copy of the name, taken before the object that owns the name is moved from.
  classes_[std::move(key)] = std::move(obstacleClass);
}

void ObstacleRegistry::Unregister(const std::string& name) { classes_.erase(name); }

// The pointer leads into the map. Registering other names leaves it valid, Unregister of this name
// ends it, and registering this name again changes the object behind it.
const ObstacleClass* ObstacleRegistry::Find(const std::string& name) const {
  auto it = classes_.find(name);
  return it == classes_.end() ? nullptr : &it->second;
}

// The names come out sorted, in the map's order, not in the order of registration.
std::vector<std::string> ObstacleRegistry::Names() const {
  std::vector<std::string> names;
  names.reserve(classes_.size());
  for (const auto& [name, cls] : classes_) names.push_back(name);
  return names;
}

}  // namespace quimbly
