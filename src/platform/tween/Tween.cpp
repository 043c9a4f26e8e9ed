/*
 * Implements the handle calls that configure, inspect and kill tweens and sequences. Resolve turns
 * manager, index and generation into the live slot's playback data, or into nullptr, on which a
 * call changes nothing. It runs afresh in each call and its pointer is not kept, because the slot
 * may be reused once its tween has ended. Setters write straight into the slot, while ending a
 * tween is left to TweenPool.
 */
#include "platform/tween/Tween.h"

#include <algorithm>
#include <type_traits>

#include "platform/core/Log.h"
#include "platform/tween/TweenPool.h"

namespace engine {
namespace {

// Replacing a callback from inside itself would destroy the code that is running.
void Store(TweenPool& pool, TweenCallback& slot, TweenCallback callback) {
  if (pool.IsRunning(slot)) {
    Log::Warning("Tweens: a callback cannot replace itself while it runs; ignored");
    return;
  }
  slot = std::move(callback);
}

}  // namespace

template <class Self>
TweenPlayback* TweenHandle<Self>::Resolve() const {
  // The manager is looked up in the live list before pool_ is touched, since a handle can outlive
  // its manager and manager_ would then dangle.
  if (!manager_ || !TweenManager::IsLive(manager_)) return nullptr;
  TweenPool& pool = *manager_->pool_;
  if constexpr (std::is_same_v<Self, Sequence>) {
    SequenceSlot* slot = pool.FindSequence(index_, generation_);
    return slot ? &slot->play : nullptr;
  } else {
    TweenSlot* slot = pool.FindTween(index_, generation_);
    return slot ? &slot->play : nullptr;
  }
}

template <class Self>
bool TweenHandle<Self>::IsActive() const {
  return Resolve() != nullptr;
}

template <class Self>
const void* TweenHandle<Self>::Target() const {
  const TweenPlayback* play = Resolve();
  return play ? play->target : nullptr;
}

template <class Self>
float TweenHandle<Self>::Duration() const {
  const TweenPlayback* play = Resolve();
  return play ? play->duration : 0.0f;
}

template <class Self>
Self& TweenHandle<Self>::SetEase(Ease ease, float amplitude, float period) {
  if (TweenPlayback* play = Resolve()) {
    play->ease = ease;
    play->amplitude = amplitude;
    play->period = period;
    // The call made last decides, so a function set earlier is dropped.
    play->customEase = nullptr;
  }
  return self();
}

template <class Self>
Self& TweenHandle<Self>::SetEase(EaseFunction ease) {
  if (TweenPlayback* play = Resolve()) play->customEase = ease;
  return self();
}

template <class Self>
Self& TweenHandle<Self>::SetDelay(float seconds) {
  // Once started the delay is already spent, so a change is ignored; a negative value counts as 0.
  if (TweenPlayback* play = Resolve(); play && !play->started) play->delay = std::max(0.0f, seconds);
  return self();
}

template <class Self>
Self& TweenHandle<Self>::SetLoops(int loops, LoopType type) {
  if (TweenPlayback* play = Resolve()) {
    // Any negative count is stored as -1, forever, and 0 becomes 1: -3 gives -1, 0 gives 1, 4
    // stays 4.
    play->loops = loops < 0 ? -1 : std::max(1, loops);
    play->loopType = type;
  }
  return self();
}

template <class Self>
Self& TweenHandle<Self>::SetUpdate(bool independentOfTimeScale) {
  if (TweenPlayback* play = Resolve()) play->independent = independentOfTimeScale;
  return self();
}

template <class Self>
Self& TweenHandle<Self>::SetTarget(const void* target) {
  if (TweenPlayback* play = Resolve()) play->target = target;
  return self();
}

template <class Self>
Self& TweenHandle<Self>::SetTarget(const void* target, const Object& owner) {
  if (TweenPlayback* play = Resolve()) {
    play->target = target;
    // target is only an address to match; life is what ties the tween to the owner.
    play->life = owner.Life();
  }
  return self();
}

template <class Self>
Self& TweenHandle<Self>::SetLink(const Object& object) {
  // Kept apart from life, so a link adds a second object without replacing the owner given to
  // SetTarget.
  if (TweenPlayback* play = Resolve()) play->link = object.Life();
  return self();
}

template <class Self>
Self& TweenHandle<Self>::OnUpdate(TweenCallback callback) {
  if (TweenPlayback* play = Resolve()) Store(*manager_->pool_, play->onUpdate, std::move(callback));
  return self();
}

template <class Self>
Self& TweenHandle<Self>::OnStepComplete(TweenCallback callback) {
  if (TweenPlayback* play = Resolve())
    Store(*manager_->pool_, play->onStepComplete, std::move(callback));
  return self();
}

template <class Self>
Self& TweenHandle<Self>::OnComplete(TweenCallback callback) {
  if (TweenPlayback* play = Resolve())
    Store(*manager_->pool_, play->onComplete, std::move(callback));
  return self();
}

template <class Self>
Self& TweenHandle<Self>::OnKill(TweenCallback callback) {
  if (TweenPlayback* play = Resolve()) Store(*manager_->pool_, play->onKill, std::move(callback));
  return self();
}

template <class Self>
void TweenHandle<Self>::Kill(bool complete) {
  if (!Resolve()) return;
  TweenPool& pool = *manager_->pool_;
  // Resolve has just matched the generation, so the bare index is enough from here on.
  const auto index = static_cast<std::int32_t>(index_);
  if constexpr (std::is_same_v<Self, Sequence>) {
    pool.KillSequence(index, complete);
  } else {
    if (pool.TweenAt(index).sequence >= 0) return;  // its sequence owns it
    pool.KillTween(index, complete);
  }
}

// The member templates are defined only in this source file and the headers declare these
// instantiations extern, so a new handle type needs its own line here.
template class TweenHandle<Tween>;
template class TweenHandle<Sequence>;

Tween& Tween::SetRelative(bool relative) {
  if (!Resolve()) return *this;
  TweenSlot& slot = manager_->pool_->TweenAt(static_cast<std::int32_t>(index_));
  // Startup is what adds the start value, so the flag has to arrive before it; after From the ends
  // are already fixed.
  if (!slot.play.started && !slot.fromApplied) slot.relative = relative;
  return *this;
}

Tween& Tween::From(bool relative) {
  if (!Resolve()) return *this;
  TweenSlot& slot = manager_->pool_->TweenAt(static_cast<std::int32_t>(index_));
  // ApplyFrom calls the getter and setter, which may reach into the target, so a dead one is ruled
  // out first. fromApplied stops a second From from swapping the ends back.
  if (slot.play.started || slot.fromApplied || slot.play.TargetGone()) return *this;
  manager_->pool_->ApplyFrom(slot, relative);
  return *this;
}

}  // namespace engine
