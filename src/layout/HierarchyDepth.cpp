/*
 * Counts the steps up the parent links, so a direct child of a root gives 1.
 */
#include "layout/HierarchyDepth.h"

#include "platform/core/Transform.h"

namespace quimbly {

int HierarchyDepth::GetHierarchyDepthOfTransform(const engine::Transform* transform) {
  if (!transform) return 0;
  int depth = 0;
  for (const engine::Transform* t = transform->parent(); t; t = t->parent()) ++depth;
  return depth;
}

}  // namespace quimbly
