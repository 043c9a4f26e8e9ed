#pragma once
// Small look-ups in a module's tree that also work while the tree is being activated.
#include <string_view>
#include <vector>

#include "platform/core/GameObject.h"

namespace quimbly {

// True when `object` and every ancestor up to `root` are switched on (their own flags), whether
// or not the activation has reached them yet.
bool ActiveBelow(const engine::GameObject& object, const engine::GameObject& root);

// The components of type T on `root` and its descendants that ActiveBelow reports as active.
template <class T>
std::vector<T*> ActiveComponentsBelow(const engine::GameObject& root) {
  std::vector<T*> out;
  for (T* c : root.GetComponentsInChildren<T>(true))
    if (ActiveBelow(c->gameObject(), root)) out.push_back(c);
  return out;
}

// The direct child named `name`, created when missing.
engine::GameObject* EnsureChild(engine::GameObject& parent, std::string_view name);

}  // namespace quimbly
