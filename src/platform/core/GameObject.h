#pragma once
// A scene object: name, tag, layer, active flag, transform and components.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

namespace engine {

class Scene;

class GameObject final : public Object {
 public:
  ~GameObject() override;

  std::string name;
  std::string tag = "Untagged";
  int layer = 0;

  Scene& scene() const { return *scene_; }
  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  bool activeSelf() const { return activeSelf_; }
  // True only when this object and every ancestor are active.
  bool activeInHierarchy() const;
  void SetActive(bool value);
  bool CompareTag(std::string_view t) const { return tag == t; }
  // True between Destroy() and the end of the frame, when the object really goes.
  bool IsDestroying() const { return destroying_; }

  // Adds a component. On an active object its Awake (and OnEnable) run at once; on an inactive
  // one they wait for activation.
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = owned.get();
    Attach(std::move(owned));
    return raw;
  }

  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  // Depth first, this object first. Inactive objects are skipped unless asked for.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    T* found = nullptr;
    VisitTree(includeInactive, [&](Component& c) {
      if (!found) found = dynamic_cast<T*>(&c);
      return found == nullptr;
    });
    return found;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    VisitTree(includeInactive, [&](Component& c) {
      if (auto* t = dynamic_cast<T*>(&c)) out.push_back(t);
      return true;
    });
    return out;
  }
  // This object first, then its parents.
  template <class T>
  T* GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->ParentObject())
      if (auto* t = o->GetComponent<T>()) return t;
    return nullptr;
  }

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Calls HandleMessage on every component of this object; true when one handled it.
  bool SendMessage(std::string_view message, const MessageArg& arg = {});

 private:
  friend class Scene;
  friend struct SceneAccess;
  GameObject(Scene& scene, std::string objectName);

  void Attach(std::unique_ptr<Component> component);
  const GameObject* ParentObject() const;
  // Visits components depth first; the visitor returns false to stop.
  void VisitTree(bool includeInactive, const std::function<bool(Component&)>& visit) const;

  Scene* scene_;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
  bool activeSelf_ = true;
  bool destroying_ = false;
  bool activeInHierarchy_ = false;  // cached; the scene keeps it in step with the ancestors
  bool dying_ = false;              // inside its real destruction: no reactivation, no reparenting
  std::size_t sceneIndex_ = 0;      // slot in the scene's object list
};

}  // namespace engine
