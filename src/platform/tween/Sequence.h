#pragma once
// A timeline of tweens and callbacks played as one: its own delay, loops, ease (Linear unless
// set, mapping the whole timeline), callbacks and kill.
//
//   TweenSequence()
//       .Append(TweenScale(t, 1.05f, 0.2f))
//       .Append(TweenScale(t, 0.95f, 0.4f))
//       .Append(TweenScale(t, 1.0f, 0.2f))
//       .OnComplete([this] { onAnimationEnd(); });
//
// A tween takes its start value when the timeline reaches it, so consecutive tweens of one value
// chain. A restart loop plays the timeline again from the start values taken the first time.
// Callbacks fire once per pass when the timeline reaches them going forward; a tween inside a
// sequence keeps its own delay, loops (forever counts as once), ease and callbacks (set its
// delay and loops before adding it), and runs on the sequence's clock (SetUpdate).
#include "platform/tween/Tween.h"

namespace engine {

class Sequence : public TweenHandle<Sequence> {
 public:
  Sequence() = default;

  // Building works before the sequence's first update, with tweens that have not started and
  // are in no other sequence; anything else is ignored with a warning.
  Sequence& Append(Tween tween);                 // at the end of the timeline
  Sequence& Join(Tween tween);                   // at the start of the last one added
  Sequence& Insert(float atPosition, Tween tween);
  Sequence& Prepend(Tween tween);                // at 0, pushing everything else later
  Sequence& AppendCallback(TweenCallback callback);
  Sequence& InsertCallback(float atPosition, TweenCallback callback);
  Sequence& AppendInterval(float seconds);
  Sequence& PrependInterval(float seconds);

 private:
  friend class TweenManager;
  using TweenHandle<Sequence>::TweenHandle;
  Sequence& Place(Tween tween, int placement, float atPosition);
};

extern template class TweenHandle<Sequence>;

}  // namespace engine
