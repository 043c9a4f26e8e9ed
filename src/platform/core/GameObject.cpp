/*
 * Implements the parts of a scene object that depend on its place in the tree. Activation and
 * attaching components go through SceneAccess, while tree walks and messages read the cached
 * active flag rather than asking the ancestors.
 */
#include "platform/core/GameObject.h"

#include "platform/core/SceneInternal.h"

namespace engine {

GameObject::GameObject(Scene& scene, std::string objectName)
    : name(std::move(objectName)), scene_(&scene), transform_(*this) {}

GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const { return activeInHierarchy_; }

void GameObject::SetActive(bool value) {
  if (dying_) return;
  activeSelf_ = value;
  SceneAccess::RefreshActive(*this);
}

void GameObject::Attach(std::unique_ptr<Component> component) {
  SceneAccess::Attach(*this, std::move(component));
}

const GameObject* GameObject::ParentObject() const {
  const Transform* p = transform_.parent();
  return p ? &p->gameObject() : nullptr;
}

namespace {
// False means the visitor asked to stop, and it ends the whole walk; a skipped inactive branch
// returns true so that its siblings are still visited.
bool Visit(const GameObject& o, bool includeInactive, const std::function<bool(Component&)>& visit) {
  if (!includeInactive && !o.activeInHierarchy()) return true;
  const auto& comps = o.components();
  // Goes by index and asks for the size each time, so a component added during a visit cannot
  // invalidate the loop.
  for (std::size_t i = 0; i < comps.size(); ++i)
    if (!visit(*comps[i])) return false;
  const auto& children = o.transform().children();
  for (std::size_t i = 0; i < children.size(); ++i)
    if (!Visit(children[i]->gameObject(), includeInactive, visit)) return false;
  return true;
}
}  // namespace

void GameObject::VisitTree(bool includeInactive, const std::function<bool(Component&)>& visit) const {
  Visit(*this, includeInactive, visit);
}

bool GameObject::SendMessage(std::string_view message, const MessageArg& arg) {
  if (!activeInHierarchy_) return false;  // messages are not sent to inactive objects
  // A handled message still goes on to the remaining components.
  bool handled = false;
  for (std::size_t i = 0; i < components_.size(); ++i)
    if (components_[i]->HandleMessage(message, arg)) handled = true;
  return handled;
}

}  // namespace engine
