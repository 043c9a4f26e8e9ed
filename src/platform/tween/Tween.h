#pragma once
// Handles to tweens and sequences. A handle is a generation-checked id, cheap to copy: once its
// tween has finished or been killed, every call on it does nothing and IsActive() is false.
//
//   TweenMoveX(transform(), 3.0f, 0.5f).SetEase(Ease::OutBack).OnComplete([this] { Land(); });
#include <cstdint>

#include "platform/tween/Ease.h"
#include "platform/tween/InplaceFunction.h"

namespace engine {

class Object;
class TweenManager;
struct TweenPlayback;

// Restart jumps back to the start; Yoyo plays every other loop backwards (each leg counts as one
// loop); Incremental starts each loop where the last one ended.
enum class LoopType : std::uint8_t { Restart, Yoyo, Incremental };

// For rotation tweens: Fast takes the short way round (at most 180 degrees per axis);
// FastBeyond360 goes exactly to the given angles (or the long way round for quaternions).
enum class RotateMode : std::uint8_t { Fast, FastBeyond360 };

using TweenCallback = InplaceFunction<void()>;

// Settings shared by tweens and sequences. Setters return the handle for chaining; set them
// right after creating the tween (SetDelay, SetRelative and From do nothing once it started).
template <class Self>
class TweenHandle {
 public:
  TweenHandle() = default;

  // True until the tween completes or is killed.
  bool IsActive() const;
  // The target given at creation or by SetTarget (what KillTweens matches).
  const void* Target() const;
  // One loop's length (a sequence's: its timeline), without delay.
  float Duration() const;

  Self& SetEase(Ease ease, float amplitude = DEFAULT_OVERSHOOT, float period = DEFAULT_PERIOD);
  Self& SetEase(EaseFunction ease);
  Self& SetDelay(float seconds);
  // loops: 1 plays once, -1 forever. On a running tween, SetLoops(1) ends it after the loop it
  // is in.
  Self& SetLoops(int loops, LoopType type = LoopType::Restart);
  // Runs on unscaled time (independent of the time scale).
  Self& SetUpdate(bool independentOfTimeScale);
  Self& SetTarget(const void* target);
  // Bound to `target` (what KillTweens matches), dying silently with `owner` (no OnComplete, no
  // OnKill: they usually capture the owner). The transform helpers bind the transform and its
  // object this way.
  Self& SetTarget(const void* target, const Object& owner);
  // Dies with `object` (silently: no OnComplete, no OnKill) as well as with its target.
  Self& SetLink(const Object& object);

  Self& OnUpdate(TweenCallback callback);        // after every change of the value
  Self& OnStepComplete(TweenCallback callback);  // at the end of every loop
  Self& OnComplete(TweenCallback callback);      // once, at the end of the last loop
  Self& OnKill(TweenCallback callback);          // once, whenever it stops (after OnComplete)

  // complete = false: stops where it is. complete = true: jumps to the end value, then calls
  // OnComplete. OnKill follows in both cases. Does nothing to a tween inside a sequence.
  void Kill(bool complete = false);
  void Complete() { Kill(true); }

  bool operator==(const TweenHandle& other) const = default;

 protected:
  friend class TweenManager;
  friend class Sequence;
  TweenHandle(TweenManager* manager, std::uint32_t index, std::uint32_t generation)
      : manager_(manager), index_(index), generation_(generation) {}
  Self& self() { return static_cast<Self&>(*this); }
  TweenPlayback* Resolve() const;  // nullptr once the tween is gone

  TweenManager* manager_ = nullptr;
  std::uint32_t index_ = 0;
  std::uint32_t generation_ = 0;
};

class Tween : public TweenHandle<Tween> {
 public:
  Tween() = default;

  // The end value is added to the start value read when the tween starts.
  Tween& SetRelative(bool relative = true);
  // Swaps the ends: the given value becomes the start (set at once) and the current value the
  // end. With relative, the start is the current value plus the given one.
  Tween& From(bool relative = false);

 private:
  friend class TweenManager;
  friend class Sequence;
  using TweenHandle<Tween>::TweenHandle;
};

extern template class TweenHandle<Tween>;

}  // namespace engine
