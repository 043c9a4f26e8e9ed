/*
 * Gives components their enabling, routines and delayed calls, mostly by passing the component
 * itself on to SceneAccess. What is decided here is whether a request goes through: an unchanged
 * enabled flag, an empty routine or an inactive object ends it early. transform() and scene()
 * dereference the owning object, so they need an attached component.
 */
#include "platform/core/Component.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneInternal.h"

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const { return gameObject_->transform(); }
Scene& Component::scene() const { return gameObject_->scene(); }

void Component::SetEnabled(bool value) {
  if (enabled_ == value) return;
  // Written before the notification, so code run by EnableChanged already sees the new state.
  enabled_ = value;
  SceneAccess::EnableChanged(*this);
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && gameObject_ && gameObject_->activeInHierarchy();
}

RoutineId Component::StartCoroutine(Routine routine) {
  // Release hands the routine over to this function, which must then destroy it or pass it on.
  Routine::Handle h = routine.Release();
  if (!h) return {};
  // Only the object's activity counts; a disabled component on an active object can still start
  // routines.
  if (!gameObject_ || !gameObject_->activeInHierarchy()) {
    // As engines do: a routine needs an active object, or nothing would ever resume it.
    Log::Warning("Routine not started: object \"" + (gameObject_ ? gameObject_->name : std::string()) +
                 "\" is inactive");
    h.destroy();
    return {};
  }
  return SceneAccess::StartRoutine(*this, h);
}

void Component::StopCoroutine(RoutineId id) {
  // StartCoroutine returns an empty id when nothing was started, and stopping that id does
  // nothing.
  if (id && gameObject_) SceneAccess::StopRoutine(*this, id);
}

void Component::StopAllCoroutines() { SceneAccess::StopRoutines(*this); }

void Component::Invoke(std::string name, float delay, std::function<void()> call) {
  SceneAccess::AddInvoke(*this, std::move(name), delay, 0.0f, std::move(call));
}

void Component::InvokeRepeating(std::string name, float delay, float repeatRate,
                                std::function<void()> call) {
  SceneAccess::AddInvoke(*this, std::move(name), delay, repeatRate, std::move(call));
}

void Component::CancelInvoke(std::string_view name) { SceneAccess::StopInvokes(*this, false, name); }
// The flag separates the two overloads in StopInvokes: false goes with a name, true with none
// given.
void Component::CancelInvoke() { SceneAccess::StopInvokes(*this, true, {}); }
bool Component::IsInvoking(std::string_view name) const { return SceneAccess::IsInvoking(*this, name); }

}  // namespace engine
