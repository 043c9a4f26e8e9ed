#pragma once
// The scene: owns every object, runs the frame loop, hosts the engine systems.
//
// Frame order (Tick): input systems; zero or more fixed steps of 0.02 s (each: FixedUpdate,
// physics systems with their contact callbacks); Start of new components, then Update; routines
// and delayed calls; tweens; LateUpdate; visibility; drawing; end-of-frame destruction.
// The frame time is capped at 1/3 s.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace engine {

// A template: a builder that fills a fresh root object (adds components and children).
// `active` is the root's own active flag once built.
struct Template {
  std::string name;
  std::function<void(GameObject& root)> build;
  bool active = true;
};

// Engine services hosted by a scene (physics world, tweens, renderer, input...). Each hook runs
// at its place in the frame.
class SceneSystem {
 public:
  virtual ~SceneSystem() = default;
  virtual void OnInput(Scene&) {}
  virtual void OnFixedStep(Scene&, float fixedDeltaTime) { (void)fixedDeltaTime; }
  virtual void OnTweens(Scene&, float deltaTime, float unscaledDeltaTime) {
    (void)deltaTime;
    (void)unscaledDeltaTime;
  }
  virtual void OnVisibility(Scene&) {}
  virtual void OnDraw(Scene&) {}
  // Called for every object just before it is really destroyed (end of frame or scene teardown).
  virtual void OnObjectDestroyed(GameObject&) {}
};

class Scene {
 public:
  Scene();
  ~Scene();  // destroys every object (OnDisable, OnDestroy), then the systems
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  // The scene game code reaches through statics (Instance lookups, Time). The newest scene
  // becomes active on construction.
  static Scene* Active();
  void MakeActive();

  // Objects.
  GameObject* CreateGameObject(std::string name, Transform* parent = nullptr);
  GameObject* Instantiate(const Template& tmpl, glm::vec3 position = glm::vec3(0.0f),
                          glm::quat rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f),
                          Transform* parent = nullptr);
  // Takes effect at the end of the frame (or after `delay` seconds); the object answers until then.
  void Destroy(GameObject* object, float delay = 0.0f);
  void Destroy(Component* component);

  GameObject* Find(std::string_view name) const;  // active objects only
  GameObject* FindWithTag(std::string_view tag) const;
  std::vector<GameObject*> RootObjects() const;
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    T* found = nullptr;
    ForEachComponent(includeInactive, [&](Component& c) {
      if (!found) found = dynamic_cast<T*>(&c);
      return found == nullptr;
    });
    return found;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    FindObjectsOfType(out, includeInactive);
    return out;
  }
  // The same into `out` (cleared first): no allocation once it has room, for per-frame use.
  template <class T>
  void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const {
    out.clear();
    ForEachComponent(includeInactive, [&](Component& c) {
      if (auto* t = dynamic_cast<T*>(&c)) out.push_back(t);
      return true;
    });
  }
  // How many objects have been made and freed so far: unchanged over frames that neither
  // create nor destroy anything.
  std::uint64_t objectChanges() const;

  // Loop.
  void Tick(float frameSeconds);
  const TimeState& time() const { return time_; }
  TimeState& time() { return time_; }
  void NotifyApplicationPause(bool paused);

  // Systems, owned by the scene, found by type.
  template <class T, class... Args>
  T* AddSystem(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = owned.get();
    systems_.push_back(std::move(owned));
    return raw;
  }
  template <class T>
  T* GetSystem() const {
    for (const auto& s : systems_)
      if (auto* t = dynamic_cast<T*>(s.get())) return t;
    return nullptr;
  }

 private:
  friend class GameObject;
  friend class Component;
  friend struct SceneAccess;
  struct Impl;

  void ForEachComponent(bool includeInactive, const std::function<bool(Component&)>& visit) const;

  TimeState time_;
  std::vector<std::unique_ptr<SceneSystem>> systems_;
  std::unique_ptr<Impl> impl_;
};

// Shortcuts on the active scene.
GameObject* Instantiate(const Template& tmpl, glm::vec3 position = glm::vec3(0.0f),
                        glm::quat rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f),
                        Transform* parent = nullptr);
void Destroy(GameObject* object, float delay = 0.0f);

// The scene-wide `Instance` lookup: the cached object while it exists, else the first one found
// in the active scene (cached from then on).
template <class T>
T* FindInstance(Handle<T>& cache, bool includeInactive = true) {
  if (T* cached = cache.Get()) return cached;
  Scene* scene = Scene::Active();
  T* found = scene ? scene->FindObjectOfType<T>(includeInactive) : nullptr;
  cache = Handle<T>(found);
  return found;
}

}  // namespace engine
