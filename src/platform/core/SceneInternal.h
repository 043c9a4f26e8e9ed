#pragma once
// The scene's private state and the engine-internal entry points shared by the core's .cpp files.
// Not for use outside platform/core.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Scene.h"

namespace engine {

struct RoutineEntry {
  std::uint64_t id = 0;
  Component* owner = nullptr;
  Routine::Handle handle;
  std::uint64_t parentId = 0;  // the routine waiting for this one
  std::uint64_t childId = 0;   // the routine this one waits for
  long suspendFrame = 0;       // frame in which it last suspended: never resumed again in it
  bool running = false;
  bool dead = false;
};

struct InvokeEntry {
  Component* owner = nullptr;
  std::string name;
  double nextTime = 0.0;
  float repeatRate = 0.0f;
  std::function<void()> call;
  bool dead = false;
};

struct Scene::Impl {
  struct PendingDestroy {
    Handle<GameObject> object;
    double dueTime = 0.0;
  };

  std::vector<std::unique_ptr<GameObject>> objects;  // any order; GameObject::sceneIndex_
  std::uint64_t objectChanges = 0;                   // objects made plus objects freed
  std::vector<GameObject*> roots;                    // hierarchy order
  std::vector<Component*> components;                // creation order; nullptr once freed
  bool componentsDirty = false;
  std::vector<Component*> pendingStart;              // enabled, Start not yet called
  std::vector<Component*> startBatch;                // spare buffer of RunStarts
  std::vector<Transform*> refreshChildren;           // RefreshActive's stack of children to visit
  std::vector<PendingDestroy> pendingObjects;
  std::vector<Handle<Component>> pendingComponents;

  std::vector<std::unique_ptr<RoutineEntry>> routines;
  std::uint64_t nextRoutineId = 1;
  std::vector<std::unique_ptr<InvokeEntry>> invokes;

  bool inTick = false;
  bool tearingDown = false;
};

struct SceneAccess {
  using Impl = Scene::Impl;
  static Scene::Impl& ImplOf(Scene& scene) { return *scene.impl_; }
  static TimeState& TimeOf(Scene& scene) { return scene.time_; }

  // Lifecycle.
  static void RefreshActive(GameObject& object);
  static void LinkChild(Transform& child, Transform& parent);
  static void Attach(GameObject& object, std::unique_ptr<Component> component);
  static void EnableChanged(Component& component);
  static void ParentChanged(GameObject& object, Transform* oldParent);
  static bool CanReparent(const Transform& child, const Transform* newParent);
  static void DestroyObjectNow(GameObject& object);
  static void DestroyTreesNow(Scene& scene, std::span<GameObject* const> roots);
  static void DestroyComponentNow(Component& component);
  static void RunStarts(Scene& scene);
  static void DestroyPass(Scene& scene);
  static void TearDown(Scene& scene);

  // Routines and delayed calls (Routine.cpp).
  static RoutineId StartRoutine(Component& owner, Routine::Handle handle);
  static void StopRoutine(Component& owner, RoutineId id);
  static void StopRoutines(Component& owner);
  static void StopInvokes(Component& owner, bool all, std::string_view name);
  static void AddInvoke(Component& owner, std::string name, float delay, float repeatRate,
                        std::function<void()> call);
  static bool IsInvoking(const Component& owner, std::string_view name);
  static void RunRoutines(Scene& scene);
  static void RunInvokes(Scene& scene);
  static void ClearRoutinesAndInvokes(Scene& scene);
};

using SceneImpl = SceneAccess::Impl;

}  // namespace engine
