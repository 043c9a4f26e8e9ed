/*
 * Reads the objects' own switches and parent links directly, so the answers don't depend on how
 * far an activation has got.
 */
#include "level/LevelTree.h"

#include <string>

#include "platform/core/Scene.h"
#include "platform/core/Transform.h"

namespace quimbly {

bool ActiveBelow(const engine::GameObject& object, const engine::GameObject& root) {
  for (const engine::Transform* t = &object.transform(); t; t = t->parent()) {
    if (&t->gameObject() == &root) return true;  // the root's own flag is the activation itself
    if (!t->gameObject().activeSelf()) return false;
  }
  // Reached only when `root` is not among the ancestors: the object then counts as active if its
  // whole chain is switched on.
  return true;
}

engine::GameObject* EnsureChild(engine::GameObject& parent, std::string_view name) {
  if (engine::Transform* child = parent.transform().Find(name)) return &child->gameObject();
  engine::GameObject* child = parent.scene().CreateGameObject(std::string(name), &parent.transform());
  return child;
}

}  // namespace quimbly
