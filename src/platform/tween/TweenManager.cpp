/*
 * Keeps the list of live managers and the current one, and forwards the rest to the TweenPool each
 * manager owns. The list links the manager objects themselves, newest first, so registering
 * allocates nothing. Create and CreateSequence take a slot from the pool and wrap its index and
 * generation in a handle.
 */
#include "platform/tween/TweenManager.h"

#include <algorithm>

#include "platform/tween/TweenPool.h"

namespace engine {
namespace {

TweenManager* newestLive = nullptr;
TweenManager* current = nullptr;

}  // namespace

TweenManager::TweenManager() : pool_(std::make_unique<TweenPool>()) {
  nextLive_ = newestLive;
  if (newestLive) newestLive->previousLive_ = this;
  newestLive = this;
  current = this;
}

TweenManager::~TweenManager() {
  if (previousLive_) previousLive_->nextLive_ = nextLive_;
  if (nextLive_) nextLive_->previousLive_ = previousLive_;
  // newestLive must move on before current falls back to it, or current could be left pointing at
  // the manager being destroyed.
  if (newestLive == this) newestLive = nextLive_;
  if (current == this) current = newestLive;
}

TweenManager* TweenManager::Current() { return current; }

void TweenManager::MakeCurrent() { current = this; }

bool TweenManager::IsLive(const TweenManager* manager) {
  // Only addresses are compared and the argument is not dereferenced, so a dangling pointer may be
  // passed in.
  for (const TweenManager* m = newestLive; m; m = m->nextLive_)
    if (m == manager) return true;
  return false;
}

void TweenManager::SetCapacity(int tweens, int sequences) { pool_->Reserve(tweens, sequences); }
int TweenManager::TweenCapacity() const { return pool_->TweenCapacity(); }
int TweenManager::SequenceCapacity() const { return pool_->SequenceCapacity(); }
int TweenManager::TweenCount() const { return pool_->TweenCount(); }
int TweenManager::SequenceCount() const { return pool_->SequenceCount(); }

void TweenManager::Update(float deltaTime, float unscaledDeltaTime) {
  pool_->Update(deltaTime, unscaledDeltaTime);
}

Tween TweenManager::Create(ValueKind kind, TweenGetter getter, TweenSetter setter,
                           glm::vec4 endValue, float duration, bool angles, RotateMode mode) {
  const std::int32_t index = pool_->CreateTween();
  // Fields not set below keep the defaults that Clear gives a recycled slot; start is read from
  // the getter later, in Startup or by From.
  TweenSlot& slot = pool_->TweenAt(index);
  slot.kind = kind;
  slot.getter = std::move(getter);
  slot.setter = std::move(setter);
  slot.end = endValue;
  // A negative duration counts as 0, which ends in the first update past the delay unless the
  // tween loops forever.
  slot.play.duration = std::max(0.0f, duration);
  slot.angles = angles;
  slot.rotateMode = mode;
  return Tween(this, static_cast<std::uint32_t>(index), slot.play.generation);
}

Sequence TweenManager::CreateSequence() {
  const std::int32_t index = pool_->CreateSequence();
  return Sequence(this, static_cast<std::uint32_t>(index), pool_->SequenceAt(index).play.generation);
}

int TweenManager::Kill(const void* target, bool complete) {
  return pool_->KillTarget(target, complete);
}

int TweenManager::KillAll(bool complete) { return pool_->KillAll(complete); }

bool TweenManager::IsTweening(const void* target) const { return pool_->IsTweening(target); }

}  // namespace engine
