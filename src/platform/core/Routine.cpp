/*
 * Runs the coroutines and delayed calls of a scene's components. A co_await only records its wait
 * in the promise and suspends; ResumeOnce then turns that into a wake time or a nested entry, and
 * Drive goes on until something has to wait. RunRoutines and RunInvokes go through the scene's
 * lists, wake what is due and erase dead entries at the end, so code called during a pass marks
 * entries dead instead of removing them. A coroutine frame has one owner at a time: the Routine,
 * then the awaiting promise or the scheduler's entry.
 */
#include "platform/core/Routine.h"

#include <algorithm>
#include <exception>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneInternal.h"

namespace engine {

// ---------------------------------------------------------------------------------------------
// Routine and its promise

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = other.handle_;
    // The source has to let go, or both destructors would destroy the same frame.
    other.handle_ = {};
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

// An exception that leaves a routine's body ends the program, so a routine must catch what it can
// recover from.
void Routine::promise_type::unhandled_exception() {
  Log::Error("Routine: unhandled exception");
  std::terminate();
}

std::suspend_always Routine::promise_type::await_transform(NextFrame) {
  waitKind = WaitKind::Frame;
  return {};
}

std::suspend_always Routine::promise_type::await_transform(Seconds s) {
  waitKind = WaitKind::Time;
  // Only the length is kept, as the promise knows no clock; ResumeOnce adds the current time once
  // the routine has suspended.
  waitSeconds = s.seconds;
  return {};
}

std::suspend_always Routine::promise_type::await_transform(SecondsRealtime s) {
  waitKind = WaitKind::RealTime;
  waitSeconds = s.seconds;
  return {};
}

std::suspend_always Routine::promise_type::await_transform(Until u) {
  waitKind = WaitKind::Until;
  predicate = std::move(u.predicate);
  return {};
}

std::suspend_always Routine::promise_type::await_transform(While w) {
  waitKind = WaitKind::While;
  predicate = std::move(w.predicate);
  return {};
}

std::suspend_always Routine::promise_type::await_transform(Routine child) {
  waitKind = WaitKind::Child;
  if (childHandle) childHandle.destroy();
  // Release takes the frame out of the parameter, whose destructor would otherwise destroy it
  // before it ever ran.
  childHandle = child.Release();
  return {};
}

// ---------------------------------------------------------------------------------------------
// Scheduler

namespace {

// Scaled time is a sum of float frame times; without a little slack Seconds(0.3f) after three
// frames of 0.1f would wait a fourth frame.
constexpr double TIME_EPSILON = 1e-5;

// RunRoutines resumes only routines whose mark is below the current frame. With frameCount 7, one
// that suspends inside the tick is marked 7 and waits for frame 8; one started by set-up code is
// marked 6 and may go on in frame 7.
long FrameMark(SceneImpl& impl, const TimeState& t) {
  // Outside a frame (set-up code, tests) counts as the end of the previous frame, so the next
  // Tick is already "the next frame".
  return impl.inTick ? t.frameCount : t.frameCount - 1;
}

// Parents and children are linked by id rather than by pointer, because a pass may have erased the
// other entry; the search then gives nullptr.
RoutineEntry* FindEntry(SceneImpl& impl, std::uint64_t id) {
  for (auto& e : impl.routines)
    if (e->id == id) return e.get();
  return nullptr;
}

void DestroyFrame(RoutineEntry& e) {
  if (e.handle) {
    e.handle.destroy();  // also destroys a nested routine not yet handed over (promise dtor)
    // Cleared so that a second call does nothing: ClearRoutinesAndInvokes also comes here for
    // entries whose frame is already gone.
    e.handle = {};
  }
}

RoutineEntry* NewEntry(SceneImpl& impl, Component& owner, Routine::Handle h) {
  auto entry = std::make_unique<RoutineEntry>();
  entry->id = impl.nextRoutineId++;
  entry->owner = &owner;
  entry->handle = h;
  // Entries are boxed, so this pointer stays good when the vector grows, until the entry itself is
  // erased.
  RoutineEntry* raw = entry.get();
  impl.routines.push_back(std::move(entry));
  return raw;
}

// Stops a routine together with the routines it waits for and those waiting for it: a nested
// routine is part of its parent.
void Stop(SceneImpl& impl, RoutineEntry* e) {
  RoutineEntry* top = e;
  // Climbs to the outermost routine first. If A waits for B and B for C, stopping B climbs to A
  // and then ends A, B and C. A link counts only when both sides name each other.
  while (top->parentId) {
    RoutineEntry* p = FindEntry(impl, top->parentId);
    if (!p || p->childId != top->id) break;
    top = p;
  }
  for (RoutineEntry* cur = top; cur;) {
    std::uint64_t childId = cur->childId;
    if (!cur->dead) {
      cur->dead = true;
      if (!cur->running) DestroyFrame(*cur);  // a running frame is destroyed when it suspends
    }
    RoutineEntry* next = childId ? FindEntry(impl, childId) : nullptr;
    cur = (next && next->parentId == cur->id) ? next : nullptr;
  }
}

enum class StepResult { Suspended, Finished, StartedChild, Stopped };

StepResult ResumeOnce(Scene& scene, RoutineEntry* e, RoutineEntry** child) {
  SceneImpl& impl = SceneAccess::ImplOf(scene);
  const TimeState& t = SceneAccess::TimeOf(scene);
  for (;;) {
    // While this is set the frame must not be destroyed nor the entry erased: Stop only marks it
    // dead, and RunRoutines passes over it.
    e->running = true;
    e->handle.resume();
    e->running = false;
    if (e->dead) {
      DestroyFrame(*e);
      return StepResult::Stopped;
    }
    e->suspendFrame = FrameMark(impl, t);
    if (e->handle.done()) {
      e->dead = true;
      DestroyFrame(*e);
      return StepResult::Finished;
    }
    Routine::promise_type& p = e->handle.promise();
    switch (p.waitKind) {
      case Routine::WaitKind::Time:
        // Counted from now, not from the previous wake time: with frames of 0.1, a Seconds(0.25)
        // begun at 0 wakes at 0.3, and the next one is due at 0.55.
        p.wakeTime = t.time + p.waitSeconds;
        return StepResult::Suspended;
      case Routine::WaitKind::RealTime:
        p.wakeTime = t.unscaledTime + p.waitSeconds;
        return StepResult::Suspended;
      case Routine::WaitKind::Child: {
        Routine::Handle h = p.childHandle;
        // The new entry owns the frame from here on; a handle left in the promise would be
        // destroyed a second time by its destructor.
        p.childHandle = {};
        if (!h) continue;  // awaiting an empty routine: nothing to wait for
        RoutineEntry* c = NewEntry(impl, *e->owner, h);
        c->parentId = e->id;
        e->childId = c->id;
        p.childId = c->id;
        *child = c;
        return StepResult::StartedChild;
      }
      // Frame, Until and While need nothing prepared; RunRoutines judges them on a later pass.
      default:
        return StepResult::Suspended;
    }
  }
}

// Runs a routine until it waits; a finished nested routine resumes its parent at once.
void Drive(Scene& scene, RoutineEntry* e) {
  SceneImpl& impl = SceneAccess::ImplOf(scene);
  // A parent whose nested routine ends without waiting goes parent, child, parent within this one
  // call, so no frame is lost on the nesting.
  while (e) {
    RoutineEntry* child = nullptr;
    StepResult r = ResumeOnce(scene, e, &child);
    if (r == StepResult::StartedChild) {
      e = child;
      continue;
    }
    if (r != StepResult::Finished || !e->parentId) return;
    RoutineEntry* parent = FindEntry(impl, e->parentId);
    if (!parent || parent->dead || parent->childId != e->id) return;
    // RunRoutines skips an entry as long as its childId is set, so the link must go before the
    // parent can wait for anything else.
    parent->childId = 0;
    parent->handle.promise().childId = 0;
    parent->handle.promise().waitKind = Routine::WaitKind::None;
    e = parent;
  }
}

}  // namespace

RoutineId SceneAccess::StartRoutine(Component& owner, Routine::Handle h) {
  Scene& scene = owner.scene();
  RoutineEntry* e = NewEntry(*scene.impl_, owner, h);
  // The routine may already finish inside Drive. Its id is returned all the same, and StopRoutine
  // then does nothing with it.
  RoutineId id{e->id};
  Drive(scene, e);
  return id;
}

void SceneAccess::StopRoutine(Component& owner, RoutineId id) {
  SceneImpl& impl = *owner.scene().impl_;
  RoutineEntry* e = FindEntry(impl, id.value);
  if (e && e->owner == &owner && !e->dead) Stop(impl, e);
}

void SceneAccess::StopRoutines(Component& owner) {
  if (!owner.gameObject_) return;
  SceneImpl& impl = *owner.scene().impl_;
  // An index stays good if a destructor run by Stop starts a routine and the vector grows.
  for (std::size_t i = 0; i < impl.routines.size(); ++i) {
    RoutineEntry* e = impl.routines[i].get();
    if (!e->dead && e->owner == &owner) Stop(impl, e);
  }
}

void SceneAccess::RunRoutines(Scene& scene) {
  SceneImpl& impl = *scene.impl_;
  const TimeState& t = scene.time_;
  const long frame = t.frameCount;
  const std::size_t n = impl.routines.size();  // started meanwhile: already ran this frame
  for (std::size_t i = 0; i < n; ++i) {
    RoutineEntry* e = impl.routines[i].get();
    if (e->dead || e->running || e->childId || e->suspendFrame >= frame) continue;
    Routine::promise_type& p = e->handle.promise();
    bool ready = true;
    switch (p.waitKind) {
      case Routine::WaitKind::Time:
        ready = t.time + TIME_EPSILON >= p.wakeTime;
        break;
      case Routine::WaitKind::RealTime:
        ready = t.unscaledTime + TIME_EPSILON >= p.wakeTime;
        break;
      case Routine::WaitKind::Until:
        // An empty predicate holds nothing up: Until and While both count it as ready.
        ready = !p.predicate || p.predicate();
        break;
      case Routine::WaitKind::While:
        ready = !p.predicate || !p.predicate();
        break;
      case Routine::WaitKind::Child:
        ready = false;
        break;
      default:
        break;
    }
    if (!ready || e->dead) continue;  // a predicate may stop routines
    p.waitKind = Routine::WaitKind::None;
    Drive(scene, e);
  }
  std::erase_if(impl.routines, [](const std::unique_ptr<RoutineEntry>& e) { return e->dead && !e->running; });
}

void SceneAccess::AddInvoke(Component& owner, std::string name, float delay, float repeatRate,
                            std::function<void()> call) {
  if (!owner.gameObject_ || !owner.gameObject_->activeInHierarchy()) {
    Log::Debug("Invoke \"" + name + "\" dropped: its object is inactive");
    return;
  }
  Scene& scene = owner.scene();
  auto entry = std::make_unique<InvokeEntry>();
  entry->owner = &owner;
  entry->name = std::move(name);
  // A negative delay counts as 0, due at the next pass; a negative repeat rate counts as 0, which
  // means a single call.
  entry->nextTime = scene.time_.time + std::max(0.0f, delay);
  entry->repeatRate = std::max(0.0f, repeatRate);
  entry->call = std::move(call);
  scene.impl_->invokes.push_back(std::move(entry));
}

// Marks entries only, since an invoke may cancel others while RunInvokes is going through the
// list. With `all` set the name is ignored.
void SceneAccess::StopInvokes(Component& owner, bool all, std::string_view name) {
  if (!owner.gameObject_) return;
  for (auto& v : owner.scene().impl_->invokes)
    if (!v->dead && v->owner == &owner && (all || v->name == name)) v->dead = true;
}

bool SceneAccess::IsInvoking(const Component& owner, std::string_view name) {
  if (!owner.gameObject_) return false;
  for (auto& v : owner.scene().impl_->invokes)
    if (!v->dead && v->owner == &owner && v->name == name) return true;
  return false;
}

void SceneAccess::RunInvokes(Scene& scene) {
  SceneImpl& impl = *scene.impl_;
  const TimeState& t = scene.time_;
  // Invokes added by the calls below lie beyond n and wait for the next pass, so a call that adds
  // itself again with no delay cannot loop here.
  const std::size_t n = impl.invokes.size();
  for (std::size_t i = 0; i < n; ++i) {
    InvokeEntry* v = impl.invokes[i].get();
    if (v->dead || t.time + TIME_EPSILON < v->nextTime) continue;
    if (v->repeatRate > 0.0f) {
      // Advances from the due time, not from now, so lateness does not add up: due at 1.0 with a
      // rate of 0.5 and called at 1.2, it is next due at 1.5. One pass makes one call at most;
      // missed ones follow in later passes.
      v->nextTime += v->repeatRate;
    } else {
      // Marked before the call, so IsInvoking no longer counts this entry while its own call runs.
      v->dead = true;
    }
    if (v->call) v->call();  // entries are boxed: the call may add or cancel invokes safely
  }
  std::erase_if(impl.invokes, [](const std::unique_ptr<InvokeEntry>& v) { return v->dead; });
}

void SceneAccess::ClearRoutinesAndInvokes(Scene& scene) {
  SceneImpl& impl = *scene.impl_;
  for (auto& e : impl.routines) {
    e->dead = true;
    if (!e->running) DestroyFrame(*e);
  }
  // A routine that is running now keeps its entry, because ResumeOnce still needs it to destroy
  // the frame after the suspension.
  std::erase_if(impl.routines, [](const std::unique_ptr<RoutineEntry>& e) { return !e->running; });
  impl.invokes.clear();
}

}  // namespace engine
