/*
 * Keeps one process-wide pair of maps from property name to resolver, one for floats and one for
 * references. Registration writes to a map, and both lookups share one search that tries the exact
 * name before the '*' prefixes. The built-in "active" resolver goes in when the maps are first
 * touched.
 */
#include "platform/anim/AnimationBindings.h"

#include <unordered_map>

namespace engine {

namespace {

struct Registry {
  std::unordered_map<std::string, FloatResolver> floats;
  std::unordered_map<std::string, ReferenceResolver> references;
};

// Built on first use, so a module registering during static initialisation still finds constructed
// maps.
Registry& TheRegistry() {
  static Registry registry = [] {
    Registry r;
    // A child's own active flag; curves are stepped, so 0.5 is the switch point.
    r.floats.emplace("active", [](GameObject& target, std::string_view, FloatBinding& out) {
      GameObject* o = &target;
      out.life = o->Life();
      out.get = [o] { return o->activeSelf() ? 1.0f : 0.0f; };
      out.set = [o](float v) {
        bool on = v >= 0.5f;
        if (o->activeSelf() != on) o->SetActive(on);
      };
      return true;
    });
    return r;
  }();
  return registry;
}

template <class Map>
const typename Map::mapped_type* Find(const Map& map, std::string_view key) {
  // The pointer stays valid across later registrations, as unordered_map does not move its
  // elements; registering the same name again changes the resolver behind it.
  if (auto it = map.find(std::string(key)); it != map.end()) return &it->second;
  const typename Map::mapped_type* best = nullptr;
  std::size_t bestLength = 0;
  for (const auto& [name, resolver] : map) {
    if (name.empty() || name.back() != '*') continue;
    std::string_view prefix(name.data(), name.size() - 1);
    // The key must be longer than the prefix: "Renderer.material.*" matches "Renderer.material.x"
    // but not "Renderer.material." alone.
    if (key.size() > prefix.size() && key.substr(0, prefix.size()) == prefix &&
        prefix.size() >= bestLength) {
      best = &resolver;
      bestLength = prefix.size();
    }
  }
  return best;
}

}  // namespace

void AnimationBindings::RegisterFloat(std::string property, FloatResolver resolver) {
  TheRegistry().floats[std::move(property)] = std::move(resolver);
}

void AnimationBindings::RegisterReference(std::string property, ReferenceResolver resolver) {
  TheRegistry().references[std::move(property)] = std::move(resolver);
}

const FloatResolver* AnimationBindings::FindFloat(std::string_view property) {
  return Find(TheRegistry().floats, property);
}

const ReferenceResolver* AnimationBindings::FindReference(std::string_view property) {
  return Find(TheRegistry().references, property);
}

}  // namespace engine
