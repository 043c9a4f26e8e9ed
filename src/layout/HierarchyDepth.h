#pragma once
// How deep a scene object sits in its tree; the cutting obstacles use it to find the bone nearest
// the worm's head.
namespace engine {
class Transform;
}

namespace quimbly {

struct HierarchyDepth {
  // The number of ancestors (0 for a root object, and 0 when no object is given).
  static int GetHierarchyDepthOfTransform(const engine::Transform* transform);
};

}  // namespace quimbly
