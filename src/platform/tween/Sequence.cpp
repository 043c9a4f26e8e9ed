/*
 * Builds a sequence's timeline through its handle: a call checks the handle, then that the
 * sequence has not started, and hands the change to the manager's TweenPool, which owns the slots.
 * The tween calls share Place, and AppendCallback ends in InsertCallback. A call that cannot apply
 * leaves the timeline alone and still returns the handle, so a chain keeps going.
 */
#include "platform/tween/Sequence.h"

#include "platform/core/Log.h"
#include "platform/tween/TweenPool.h"

namespace engine {
namespace {

// started is set only when the delay has run out, so a sequence still waiting in its delay can be
// built.
bool CanBuild(const SequenceSlot* seq) {
  if (!seq) return false;
  if (seq->play.started) {
    Log::Warning("Tweens: a sequence cannot change once it has started; ignored");
    return false;
  }
  return true;
}

}  // namespace

Sequence& Sequence::Place(Tween tween, int placement, float atPosition) {
  if (!Resolve()) return *this;
  TweenPool& pool = *manager_->pool_;
  if (!CanBuild(pool.FindSequence(index_, generation_))) return *this;
  // A tween of another manager, or one finished, running or already placed, stays as it is.
  TweenSlot* slot = tween.manager_ == manager_ ? pool.FindTween(tween.index_, tween.generation_)
                                               : nullptr;
  if (!slot) return *this;
  // A delay that has begun counting also rules a tween out, because UpdateTween has already moved
  // it on its own clock.
  if (slot->sequence >= 0 || slot->play.started || slot->play.delayElapsed > 0.0f) {
    Log::Warning("Tweens: only a fresh tween can join a sequence; ignored");
    return *this;
  }
  pool.AddTween(static_cast<std::int32_t>(index_), static_cast<std::int32_t>(tween.index_),
                static_cast<TweenPool::Placement>(placement), atPosition);
  return *this;
}

Sequence& Sequence::Append(Tween tween) {
  return Place(tween, static_cast<int>(TweenPool::Placement::Append), 0.0f);
}

Sequence& Sequence::Join(Tween tween) {
  return Place(tween, static_cast<int>(TweenPool::Placement::Join), 0.0f);
}

Sequence& Sequence::Insert(float atPosition, Tween tween) {
  return Place(tween, static_cast<int>(TweenPool::Placement::Insert), atPosition);
}

Sequence& Sequence::Prepend(Tween tween) {
  return Place(tween, static_cast<int>(TweenPool::Placement::Prepend), 0.0f);
}

Sequence& Sequence::AppendCallback(TweenCallback callback) {
  if (!Resolve()) return *this;
  SequenceSlot* seq = manager_->pool_->FindSequence(index_, generation_);
  if (!CanBuild(seq)) return *this;
  // The current duration is the end of the timeline: after appended tweens of 0.2 and 0.4 seconds
  // the callback lands at 0.6.
  return InsertCallback(seq->play.duration, std::move(callback));
}

Sequence& Sequence::InsertCallback(float atPosition, TweenCallback callback) {
  if (!Resolve()) return *this;
  TweenPool& pool = *manager_->pool_;
  if (!CanBuild(pool.FindSequence(index_, generation_))) return *this;
  pool.AddCallback(static_cast<std::int32_t>(index_), atPosition, std::move(callback));
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  if (!Resolve()) return *this;
  SequenceSlot* seq = manager_->pool_->FindSequence(index_, generation_);
  // Only the duration grows: at 1.0, an interval of 0.5 makes the next Append start at 1.5, while
  // Join still uses the last insert position.
  if (CanBuild(seq) && seconds > 0.0f) seq->play.duration += seconds;
  return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
  if (!Resolve()) return *this;
  TweenPool& pool = *manager_->pool_;
  if (CanBuild(pool.FindSequence(index_, generation_)))
    pool.PrependInterval(static_cast<std::int32_t>(index_), seconds);
  return *this;
}

}  // namespace engine
