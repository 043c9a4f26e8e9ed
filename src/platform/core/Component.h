#pragma once
// Behaviour attached to a scene object, with the engine's lifecycle.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace engine {

class GameObject;
class Transform;
class Scene;
class Collider2D;      // platform/physics
struct Collision2D;    // platform/physics

// Argument of a named message (animation events, SendMessage).
struct MessageArg {
  float floatValue = 0.0f;
  int intValue = 0;
  std::string stringValue;
};

class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const;
  Scene& scene() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool value);
  bool isActiveAndEnabled() const;

  // Routines (see Routine.h).
  RoutineId StartCoroutine(Routine routine);
  void StopCoroutine(RoutineId id);
  void StopAllCoroutines();

  // Delayed calls by name: same stopping rules as routines. A repeat rate of 0 calls once.
  void Invoke(std::string name, float delay, std::function<void()> call);
  void InvokeRepeating(std::string name, float delay, float repeatRate, std::function<void()> call);
  void CancelInvoke(std::string_view name);
  void CancelInvoke();
  bool IsInvoking(std::string_view name) const;

  // Named messages (animation events, SendMessage): return true when handled.
  virtual bool HandleMessage(std::string_view name, const MessageArg& arg) {
    (void)name;
    (void)arg;
    return false;
  }

  // Engine callbacks; override what you need. Called by the scene, the physics, the renderer.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void FixedUpdate() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter2D(Collider2D& other) { (void)other; }
  virtual void OnTriggerExit2D(Collider2D& other) { (void)other; }
  virtual void OnCollisionEnter2D(const Collision2D& collision) { (void)collision; }
  virtual void OnBecameVisible() {}
  virtual void OnBecameInvisible() {}
  virtual void OnApplicationPause(bool paused) { (void)paused; }

 private:
  friend class GameObject;
  friend class Scene;
  friend struct SceneAccess;

  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool onEnableCalled_ = false;  // between OnEnable and OnDisable
  bool destroyCalled_ = false;
  std::size_t sceneIndex_ = 0;    // slot in the scene's creation-ordered component list
};

}  // namespace engine
