/*
 * Runs the life of scene objects and components: creation, activation, frame callbacks and staged
 * destruction. Public calls such as CreateGameObject, Instantiate and Destroy change the lists in
 * Scene::Impl, while SceneAccess turns flag changes into Awake, OnEnable, OnDisable and OnDestroy.
 * Activation only queues Start, which RunStarts delivers from Tick, and Destroy requests wait in
 * queues for DestroyPass at the end of Tick. Game callbacks can re-enter this code, so flags are
 * set before a callback runs and state is read again after it. Freed components leave null slots
 * until Tick closes the gaps.
 */
#include "platform/core/Scene.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/SceneInternal.h"

namespace engine {

namespace {

// Kept in construction order, so the back is the newest live scene; ~Scene falls back to it when
// the active scene goes.
std::vector<Scene*>& LiveScenes() {
  static std::vector<Scene*> scenes;
  return scenes;
}
Scene* activeScene = nullptr;

// Float frame times summed in double drift by a few ulps; this keeps a 0.02 s frame at one step.
constexpr double STEP_EPSILON = 1e-6;

// Each object comes before its children. DestroyTreesNow relies on this: walked backwards, the
// list frees children before their parents.
void CollectPreOrder(GameObject& object, std::vector<GameObject*>& out) {
  out.push_back(&object);
  for (Transform* child : object.transform().children()) CollectPreOrder(child->gameObject(), out);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Lifecycle

void SceneAccess::RefreshActive(GameObject& go) {
  Scene::Impl& impl = *go.scene_->impl_;
  const Transform* parent = go.transform_.parent();
  // Reads the parent's stored result instead of walking up the chain, so a parent must be
  // refreshed before its children.
  bool target = go.activeSelf_ && !go.dying_ && (!parent || parent->gameObject().activeInHierarchy_);
  // An unchanged flag also ends the descent, since the children depend on this object only through
  // that flag.
  if (target == go.activeInHierarchy_) return;
  go.activeInHierarchy_ = target;
  auto& comps = go.components_;
  if (target) {
    // Callbacks may deactivate the object again or add components: re-check on every step.
    for (std::size_t i = 0; i < comps.size() && go.activeInHierarchy_; ++i) {
      Component* c = comps[i].get();
      if (!c->awoken_) {
        // Set before the call, so that an Awake which toggles this object or component cannot make
        // Awake run twice.
        c->awoken_ = true;
        c->Awake();
      }
      // Awake may have disabled the component or deactivated the object, so both are read again.
      // onEnableCalled_ pairs each OnEnable with one later OnDisable.
      if (go.activeInHierarchy_ && c->enabled_ && !c->onEnableCalled_) {
        c->onEnableCalled_ = true;
        if (!c->started_) impl.pendingStart.push_back(c);
        c->OnEnable();
      }
    }
  } else {
    // Deactivation stops routines and delayed calls, also of disabled components.
    for (std::size_t i = 0; i < comps.size(); ++i) {
      StopRoutines(*comps[i]);
      StopInvokes(*comps[i], true, {});
    }
    // Stops as soon as an OnDisable reactivates the object; the nested call has then already dealt
    // with the components.
    for (std::size_t i = 0; i < comps.size() && !go.activeInHierarchy_; ++i) {
      Component* c = comps[i].get();
      if (c->onEnableCalled_) {
        c->onEnableCalled_ = false;
        c->OnDisable();
      }
    }
  }
  if (go.transform_.children_.empty()) return;
  // Callbacks may reparent: the children as they are now, kept on a stack the nested calls share
  // (by index, as it may grow) so that showing a panel allocates nothing once it has room.
  std::vector<Transform*>& children = impl.refreshChildren;
  // Each call owns the range from first to last. With three children the outer call holds slots 0
  // to 2; a nested call with two takes 3 and 4, then shrinks the stack back to 3.
  const std::size_t first = children.size();
  children.insert(children.end(), go.transform_.children_.begin(), go.transform_.children_.end());
  const std::size_t last = children.size();
  for (std::size_t i = first; i < last; ++i)
    if (children[i]->parent_ == &go.transform_) RefreshActive(*children[i]->gameObject_);
  children.resize(first);
}

// Only links: it runs no callbacks and leaves the root list alone. CreateGameObject uses it for a
// fresh object that is not in the roots yet and calls RefreshActive afterwards.
void SceneAccess::LinkChild(Transform& child, Transform& parent) {
  child.parent_ = &parent;
  parent.children_.push_back(&child);
  child.Touch();  // its world values now come through the new parent
}

void SceneAccess::Attach(GameObject& go, std::unique_ptr<Component> component) {
  Scene::Impl& impl = *go.scene_->impl_;
  Component* c = component.get();
  c->gameObject_ = &go;
  // sceneIndex_ must equal the component's slot in impl.components, because destruction clears
  // that slot without searching.
  c->sceneIndex_ = impl.components.size();
  impl.components.push_back(c);
  go.components_.push_back(std::move(component));
  // On an inactive object the component just waits; RefreshActive runs its Awake when the object
  // first becomes active.
  if (!go.activeInHierarchy_) return;
  if (!c->awoken_) {
    c->awoken_ = true;
    c->Awake();
  }
  // Awake may have disabled the component or its object; EnableChanged reads the flags afresh and
  // then skips OnEnable.
  EnableChanged(*c);
}

// Compares the wanted state, enabled_, with the delivered one, onEnableCalled_, and calls back
// only when they differ. Repeated calls are therefore harmless, and an inactive object is left to
// RefreshActive.
void SceneAccess::EnableChanged(Component& c) {
  GameObject* go = c.gameObject_;
  if (!go || !go->activeInHierarchy_) return;
  Scene::Impl& impl = *go->scene_->impl_;
  if (c.enabled_ && !c.onEnableCalled_) {
    if (!c.awoken_) {  // enabled by a neighbour's Awake before its own Awake ran
      c.awoken_ = true;
      c.Awake();
      // That Awake may have disabled the component, deactivated the object, or already got
      // OnEnable delivered through a nested call.
      if (!c.enabled_ || c.onEnableCalled_ || !go->activeInHierarchy_) return;
    }
    c.onEnableCalled_ = true;
    if (!c.started_) impl.pendingStart.push_back(&c);
    c.OnEnable();
  } else if (!c.enabled_ && c.onEnableCalled_) {
    c.onEnableCalled_ = false;
    c.OnDisable();
  }
}

bool SceneAccess::CanReparent(const Transform& child, const Transform* newParent) {
  if (child.gameObject_->dying_) return false;
  if (!newParent) return true;
  if (newParent->gameObject_->dying_) return false;
  if (newParent->gameObject_->scene_ != child.gameObject_->scene_) return false;
  // IsChildOf also holds for the transform itself, so parenting an object to itself is refused
  // too.
  return !newParent->IsChildOf(child);  // no cycles
}

// Expects the new link to be in place already. A null oldParent means the object was a root and
// must leave that list; an object that loses its parent joins the roots at the end. The refresh
// follows because the new parent may differ in activity.
void SceneAccess::ParentChanged(GameObject& go, Transform* oldParent) {
  Scene::Impl& impl = *go.scene_->impl_;
  if (!oldParent) std::erase(impl.roots, &go);
  if (!go.transform_.parent_) impl.roots.push_back(&go);
  RefreshActive(go);
}

void SceneAccess::DestroyComponentNow(Component& c) {
  GameObject& go = *c.gameObject_;
  if (go.dying_ || c.destroyCalled_) return;
  Scene::Impl& impl = *go.scene_->impl_;
  StopRoutines(c);
  StopInvokes(c, true, {});
  if (c.onEnableCalled_) {
    c.onEnableCalled_ = false;
    c.OnDisable();
  }
  // Set before OnDestroy, so a destroy request made inside the callback finds the work already
  // under way.
  c.destroyCalled_ = true;
  if (c.awoken_) c.OnDestroy();
  // OnDisable and OnDestroy may have started routines or delayed calls; those would keep a pointer
  // to the freed component.
  StopRoutines(c);
  StopInvokes(c, true, {});
  if (go.dying_) return;  // its object went meanwhile and took the component with it
  // The slot is emptied, not erased: index loops in Tick may be running, and the sceneIndex_ of
  // later components must stay right.
  impl.components[c.sceneIndex_] = nullptr;
  impl.componentsDirty = true;
  std::erase(impl.pendingStart, &c);
  auto it = std::find_if(go.components_.begin(), go.components_.end(),
                         [&](const std::unique_ptr<Component>& p) { return p.get() == &c; });
  if (it != go.components_.end()) {
    // Taken out of the vector first, so the component's destructor runs when the list no longer
    // holds it.
    std::unique_ptr<Component> owned = std::move(*it);
    go.components_.erase(it);
  }
}

void SceneAccess::DestroyObjectNow(GameObject& root) {
  GameObject* one[] = {&root};
  DestroyTreesNow(*root.scene_, one);
}

void SceneAccess::DestroyTreesNow(Scene& scene, std::span<GameObject* const> roots) {
  Scene::Impl& impl = *scene.impl_;
  // A tree inside another one goes with it.
  std::vector<GameObject*> starts;
  for (GameObject* r : roots) {
    // Skips objects already on their way out and repeats, such as one queued both with and without
    // a delay.
    if (r->dying_ || std::find(starts.begin(), starts.end(), r) != starts.end()) continue;
    bool nested = false;
    // Looks for any ancestor in the request. Given A and its grandchild B, only A becomes a start,
    // and B is collected through it.
    for (const Transform* p = r->transform_.parent_; p && !nested; p = p->parent_)
      nested = std::find(roots.begin(), roots.end(), p->gameObject_) != roots.end();
    if (!nested) starts.push_back(r);
  }
  if (starts.empty()) return;

  // All trees go through each phase together: OnDisable everywhere, then OnDestroy everywhere,
  // so no callback meets an object that is already freed. Callbacks may hang new objects under
  // the dying trees; those go the same way in further rounds.
  std::vector<GameObject*> all;
  for (int round = 0; round < 16; ++round) {
    all.clear();
    for (GameObject* r : starts) CollectPreOrder(*r, all);
    std::vector<GameObject*> fresh;
    for (GameObject* o : all)
      if (!o->dying_) fresh.push_back(o);
    if (fresh.empty()) break;
    // Everything is marked before the first callback. RefreshActive then finds each object
    // inactive, and CanReparent refuses to move one out of, or into, the dying trees.
    for (GameObject* o : fresh) {
      o->dying_ = true;
      o->destroying_ = true;
    }
    for (GameObject* o : fresh) RefreshActive(*o);  // parents before children
    for (GameObject* o : fresh) {
      for (std::size_t i = 0; i < o->components_.size(); ++i) {
        Component* c = o->components_[i].get();
        StopRoutines(*c);
        StopInvokes(*c, true, {});
        if (c->onEnableCalled_) {  // enabled while its object was on its way out
          c->onEnableCalled_ = false;
          c->OnDisable();
        }
        // A component that never woke gets no OnDestroy, and one destroyed earlier does not get a
        // second.
        if (c->awoken_ && !c->destroyCalled_) {
          c->destroyCalled_ = true;
          c->OnDestroy();
        }
      }
    }
  }

  // Collected anew, because the last round's callbacks may have added objects. After 16 rounds
  // such latecomers are marked here and freed without OnDisable or OnDestroy.
  all.clear();
  for (GameObject* r : starts) CollectPreOrder(*r, all);
  for (GameObject* o : all) {
    o->dying_ = true;
    o->destroying_ = true;
    for (auto& c : o->components_) {
      StopRoutines(*c);
      StopInvokes(*c, true, {});
    }
  }
  // Systems are told while the whole set is still allocated, so a hook can still follow links
  // between the objects.
  for (GameObject* o : all)
    for (std::size_t s = 0; s < scene.systems_.size(); ++s) scene.systems_[s]->OnObjectDestroyed(*o);

  // Free children before parents, unlinking as we go.
  for (auto it = all.rbegin(); it != all.rend(); ++it) {
    GameObject* o = *it;
    for (auto& c : o->components_) {
      impl.components[c->sceneIndex_] = nullptr;
      std::erase(impl.pendingStart, c.get());
    }
    impl.componentsDirty = true;
    Transform& t = o->transform_;
    if (t.parent_) {
      std::erase(t.parent_->children_, &t);
    } else {
      std::erase(impl.roots, o);
    }
    // Collected children have unlinked themselves by now; one still listed must not keep a pointer
    // to this parent.
    for (Transform* child : t.children_) {
      child->parent_ = nullptr;
      child->Touch();
    }
    t.children_.clear();
    t.parent_ = nullptr;
    std::size_t index = o->sceneIndex_;
    // Removal without shifting: the last object moves into the gap and takes over its index.
    // Freeing slot 1 of 5 moves the object from slot 4 to slot 1. The freed object itself goes
    // last, when the lists are consistent again.
    std::unique_ptr<GameObject> owned = std::move(impl.objects[index]);
    if (index + 1 != impl.objects.size()) {
      impl.objects[index] = std::move(impl.objects.back());
      impl.objects[index]->sceneIndex_ = index;
    }
    impl.objects.pop_back();
    ++impl.objectChanges;
    owned.reset();
  }
}

void SceneAccess::DestroyPass(Scene& scene) {
  Scene::Impl& impl = *scene.impl_;
  // OnDestroy may destroy more; those go in the same pass.
  for (int round = 0; round < 64; ++round) {
    bool any = false;
    if (!impl.pendingComponents.empty()) {
      std::vector<Handle<Component>> list;
      // Swapped out, so requests made by OnDestroy land in an empty queue and are handled in the
      // next round.
      list.swap(impl.pendingComponents);
      for (auto& h : list)
        if (Component* c = h.Get()) {
          DestroyComponentNow(*c);
          any = true;
        }
    }
    if (!impl.pendingObjects.empty()) {
      std::vector<Handle<GameObject>> due;
      // Compacts in place: keep is the next write position, and entries not yet due retain their
      // order. From due, later, due, later the two later ones end up in slots 0 and 1.
      std::size_t keep = 0;
      for (std::size_t i = 0; i < impl.pendingObjects.size(); ++i) {
        Scene::Impl::PendingDestroy& p = impl.pendingObjects[i];
        GameObject* o = p.object.Get();
        if (!o || o->dying_) continue;
        // Delays count scaled time, so they stand still at a time scale of 0. A delay of 1 s
        // requested at time 2 is stored as 3; an undelayed request carries -1 and is due at once.
        if (p.dueTime <= scene.time_.time + STEP_EPSILON) {
          due.push_back(p.object);
          continue;
        }
        if (keep != i) impl.pendingObjects[keep] = std::move(p);
        ++keep;
      }
      impl.pendingObjects.resize(keep);
      std::vector<GameObject*> batch;
      for (auto& h : due)
        if (GameObject* o = h.Get(); o && !o->dying_) {
          o->destroying_ = true;
          batch.push_back(o);
        }
      if (!batch.empty()) {
        DestroyTreesNow(scene, batch);
        any = true;
      }
    }
    // A round that destroyed nothing cannot have queued more through callbacks, so the pass is
    // complete.
    if (!any) return;
  }
  Log::Warning("Scene: destruction did not settle after 64 rounds of OnDestroy");
}

void SceneAccess::TearDown(Scene& scene) {
  Scene::Impl& impl = *scene.impl_;
  // From here Scene::Destroy ignores requests and Tick refuses to run, so callbacks cannot queue
  // work on a scene that is going away.
  impl.tearingDown = true;
  for (int round = 0; round < 64 && !impl.roots.empty(); ++round) {
    // A copy, because DestroyTreesNow erases from impl.roots. Later rounds pick up roots created
    // by OnDestroy.
    std::vector<GameObject*> roots = impl.roots;
    DestroyTreesNow(scene, roots);
  }
  impl.pendingObjects.clear();
  impl.pendingComponents.clear();
  ClearRoutinesAndInvokes(scene);
  if (!impl.objects.empty()) {
    // Only when OnDestroy keeps creating objects: free the rest without callbacks.
    Log::Warning("Scene: objects still being created during teardown; freed without callbacks");
    // The objects are freed in storage order, not children first, so the links between them are
    // cut beforehand.
    for (auto& o : impl.objects) {
      o->transform_.children_.clear();
      o->transform_.parent_ = nullptr;
    }
    impl.objects.clear();
  }
  impl.roots.clear();
  impl.components.clear();
  impl.pendingStart.clear();
}

// ---------------------------------------------------------------------------------------------
// Scene

Scene::Scene() : impl_(std::make_unique<Impl>()) {
  // Room for a panel's worth of components enabled at once, so showing one does not grow them.
  impl_->pendingStart.reserve(64);
  impl_->startBatch.reserve(64);
  impl_->refreshChildren.reserve(64);
  LiveScenes().push_back(this);
  activeScene = this;
}

Scene::~Scene() {
  // Objects go before systems because DestroyTreesNow still calls OnObjectDestroyed on each
  // system.
  SceneAccess::TearDown(*this);
  while (!systems_.empty()) systems_.pop_back();  // newest first
  auto& live = LiveScenes();
  std::erase(live, this);
  if (activeScene == this) activeScene = live.empty() ? nullptr : live.back();
}

Scene* Scene::Active() { return activeScene; }
void Scene::MakeActive() { activeScene = this; }

std::uint64_t Scene::objectChanges() const { return impl_->objectChanges; }

GameObject* Scene::CreateGameObject(std::string name, Transform* parent) {
  auto owned = std::unique_ptr<GameObject>(new GameObject(*this, std::move(name)));
  GameObject* go = owned.get();
  go->sceneIndex_ = impl_->objects.size();
  impl_->objects.push_back(std::move(owned));
  ++impl_->objectChanges;
  // A foreign parent does not fail the call: the object is still created, as a root of this scene.
  if (parent && parent->gameObject().scene_ != this) {
    Log::Warning("CreateGameObject: parent \"" + parent->gameObject().name + "\" is in another scene");
    parent = nullptr;
  }
  if (parent) {
    SceneAccess::LinkChild(go->transform_, *parent);
  } else {
    impl_->roots.push_back(go);
  }
  // Runs after linking, so a child of an inactive parent starts out inactive.
  SceneAccess::RefreshActive(*go);
  return go;
}

GameObject* Scene::Instantiate(const Template& tmpl, glm::vec3 position, glm::quat rotation,
                               Transform* parent) {
  // Built inactive, so that Awake runs once the whole tree exists, parents before children.
  auto owned = std::unique_ptr<GameObject>(new GameObject(*this, tmpl.name));
  GameObject* root = owned.get();
  root->activeSelf_ = false;
  root->sceneIndex_ = impl_->objects.size();
  impl_->objects.push_back(std::move(owned));
  ++impl_->objectChanges;
  impl_->roots.push_back(root);
  if (tmpl.build) tmpl.build(*root);
  // A refused parent leaves the object at the root. Local values are kept here because position
  // and rotation are overwritten next.
  if (parent) root->transform_.SetParent(parent, false);
  // Set after parenting, so both are world values even under a moved or rotated parent. The scale
  // stays as the builder left it.
  root->transform_.SetPosition(position);
  root->transform_.SetRotation(rotation);
  if (tmpl.active) root->SetActive(true);
  return root;
}

void Scene::Destroy(GameObject* object, float delay) {
  if (!object || object->dying_ || impl_->tearingDown) return;
  if (object->scene_ != this) {
    object->scene_->Destroy(object, delay);
    return;
  }
  // A delayed request does not set destroying_, so a later Destroy without delay can still take
  // the object sooner.
  if (delay > 0.0f) {
    impl_->pendingObjects.push_back({Handle<GameObject>(object), time_.time + delay});
    return;
  }
  if (object->destroying_) return;  // already due at the end of this frame
  object->destroying_ = true;
  // Scene time starts at 0, so a due time of -1 has already passed at the next DestroyPass.
  impl_->pendingObjects.push_back({Handle<GameObject>(object), -1.0});
}

void Scene::Destroy(Component* component) {
  if (!component || impl_->tearingDown || component->destroyCalled_) return;
  if (component->gameObject_ && component->gameObject_->scene_ != this) {
    component->gameObject_->scene_->Destroy(component);
    return;
  }
  // The queue holds a component once, however often it is requested.
  for (const auto& h : impl_->pendingComponents)
    if (h.Get() == component) return;
  impl_->pendingComponents.emplace_back(component);
}

GameObject* Scene::Find(std::string_view name) const {
  std::string_view first = name;
  std::string_view rest;
  // Only the first slash splits here: "Panel/Title/Icon" looks for roots named "Panel" and hands
  // "Title/Icon" to Transform::Find. Roots sharing the name are tried in turn until one has an
  // active match.
  if (auto slash = name.find('/'); slash != std::string_view::npos) {
    first = name.substr(0, slash);
    rest = name.substr(slash + 1);
  }
  if (!rest.empty()) {
    for (GameObject* r : impl_->roots) {
      if (r->name != first || !r->activeInHierarchy_) continue;
      if (Transform* t = r->transform().Find(rest); t && t->gameObject().activeInHierarchy_)
        return &t->gameObject();
    }
    return nullptr;
  }
  // A plain name is sought at any depth, one root's tree after another, with parents ahead of
  // their children.
  std::vector<GameObject*> all;
  for (GameObject* r : impl_->roots) {
    all.clear();
    CollectPreOrder(*r, all);
    for (GameObject* o : all)
      if (o->activeInHierarchy_ && o->name == name) return o;
  }
  return nullptr;
}

// Returns the first active match in the same order as a plain-name Find, or null when there is
// none.
GameObject* Scene::FindWithTag(std::string_view tag) const {
  std::vector<GameObject*> all;
  for (GameObject* r : impl_->roots) {
    all.clear();
    CollectPreOrder(*r, all);
    for (GameObject* o : all)
      if (o->activeInHierarchy_ && o->tag == tag) return o;
  }
  return nullptr;
}

std::vector<GameObject*> Scene::RootObjects() const { return impl_->roots; }

void Scene::ForEachComponent(bool includeInactive,
                             const std::function<bool(Component&)>& visit) const {
  // The count is taken once, so components added by visit are not visited. Returning false from
  // visit ends the walk.
  const std::size_t n = impl_->components.size();
  for (std::size_t i = 0; i < n && i < impl_->components.size(); ++i) {
    Component* c = impl_->components[i];
    if (!c || c->gameObject_->dying_) continue;
    if (!includeInactive && !c->gameObject_->activeInHierarchy_) continue;
    if (!visit(*c)) return;
  }
}

void Scene::Tick(float frameSeconds) {
  Impl& impl = *impl_;
  TimeState& t = time_;
  if (impl.inTick || impl.tearingDown) {
    Log::Error("Scene::Tick called from inside a frame; ignored");
    return;
  }
  impl.inTick = true;

  float dt = frameSeconds > 0.0f ? frameSeconds : 0.0f;  // also turns NaN into 0
  // A 1 s hitch counts as a third of a second. At scale 1 with an empty accumulator that gives 16
  // fixed steps and leaves about 0.013 s, so a slow frame cannot trigger an ever longer one.
  dt = std::min(dt, TimeState::MAXIMUM_DELTA_TIME);
  // A zero, negative or NaN scale stops scaled time; the unscaled clock keeps running.
  float scale = t.timeScale > 0.0f ? t.timeScale : 0.0f;
  t.unscaledDeltaTime = dt;
  t.deltaTime = dt * scale;
  t.time += t.deltaTime;
  t.unscaledTime += dt;

  for (std::size_t s = 0; s < systems_.size(); ++s) systems_[s]->OnInput(*this);

  SceneAccess::RunStarts(*this);
  t.fixedAccumulator += t.deltaTime;
  // With 0.05 s gathered, two steps of 0.02 s run and 0.01 s carries over to the next frame. The
  // check for a positive step length keeps the loop from running forever.
  while (t.fixedDeltaTime > 0.0f && t.fixedAccumulator + STEP_EPSILON >= t.fixedDeltaTime) {
    // The tolerance can admit a step slightly early, which would leave a tiny negative remainder.
    t.fixedAccumulator = std::max(0.0, t.fixedAccumulator - t.fixedDeltaTime);
    t.fixedTime += t.fixedDeltaTime;
    // Components enabled during the previous step get Start before their first FixedUpdate.
    SceneAccess::RunStarts(*this);
    t.inFixedStep = true;
    // Components added by a callback lie beyond n and wait for the next loop. Slots do not move
    // during the loop, and a freed component reads as null.
    const std::size_t n = impl.components.size();
    for (std::size_t i = 0; i < n; ++i) {
      Component* c = impl.components[i];
      if (c && c->started_ && c->isActiveAndEnabled()) c->FixedUpdate();
    }
    for (std::size_t s = 0; s < systems_.size(); ++s) systems_[s]->OnFixedStep(*this, t.fixedDeltaTime);
    t.inFixedStep = false;
  }

  // Covers frames without a fixed step and components enabled by the last one.
  SceneAccess::RunStarts(*this);
  {
    const std::size_t n = impl.components.size();
    for (std::size_t i = 0; i < n; ++i) {
      Component* c = impl.components[i];
      if (c && c->started_ && c->isActiveAndEnabled()) c->Update();
    }
  }
  SceneAccess::RunRoutines(*this);
  SceneAccess::RunInvokes(*this);
  for (std::size_t s = 0; s < systems_.size(); ++s)
    systems_[s]->OnTweens(*this, t.deltaTime, t.unscaledDeltaTime);
  {
    const std::size_t n = impl.components.size();
    for (std::size_t i = 0; i < n; ++i) {
      Component* c = impl.components[i];
      if (c && c->started_ && c->isActiveAndEnabled()) c->LateUpdate();
    }
  }
  for (std::size_t s = 0; s < systems_.size(); ++s) systems_[s]->OnVisibility(*this);
  for (std::size_t s = 0; s < systems_.size(); ++s) systems_[s]->OnDraw(*this);

  SceneAccess::DestroyPass(*this);
  // Done only here, after every loop over the slots has ended. A, null, B becomes A, B, and the
  // index of B drops from 2 to 1.
  if (impl.componentsDirty) {
    std::erase(impl.components, nullptr);
    for (std::size_t i = 0; i < impl.components.size(); ++i) impl.components[i]->sceneIndex_ = i;
    impl.componentsDirty = false;
  }
  ++t.frameCount;
  impl.inTick = false;
}

void SceneAccess::RunStarts(Scene& scene) {
  Scene::Impl& impl = *scene.impl_;
  // Start may enable or create more components; they start in the same pass.
  // The two lists trade their buffers, so enabling things allocates nothing once they have room.
  std::vector<Component*> batch = std::move(impl.startBatch);
  // Components still pending after 64 rounds stay queued for the next call.
  for (int round = 0; round < 64 && !impl.pendingStart.empty(); ++round) {
    batch.clear();
    batch.swap(impl.pendingStart);
    for (Component* c : batch) {
      // A component switched off and on before its Start is queued twice; started_ drops the
      // second entry.
      if (c->started_ || !c->isActiveAndEnabled()) continue;  // re-queued when enabled again
      c->started_ = true;
      c->Start();
    }
  }
  batch.clear();
  impl.startBatch = std::move(batch);
}

void Scene::NotifyApplicationPause(bool paused) {
  const std::size_t n = impl_->components.size();
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = impl_->components[i];
    // Unlike the loops in Tick, this does not require started_, so a component can be told of a
    // pause before its Start.
    if (c && c->isActiveAndEnabled()) c->OnApplicationPause(paused);
  }
}

GameObject* Instantiate(const Template& tmpl, glm::vec3 position, glm::quat rotation,
                        Transform* parent) {
  // The parent's scene wins over the active one, as a child must live in the same scene as its
  // parent.
  Scene* scene = parent ? &parent->gameObject().scene() : Scene::Active();
  if (!scene) {
    Log::Error("Instantiate \"" + tmpl.name + "\": no active scene");
    return nullptr;
  }
  return scene->Instantiate(tmpl, position, rotation, parent);
}

void Destroy(GameObject* object, float delay) {
  if (object) object->scene().Destroy(object, delay);
}

}  // namespace engine
