// Steady play must not touch the heap (common/AllocationCounter counts every operator new).
#include "common/AllocationCounter.h"

#include <gtest/gtest.h>

#include "platform/tween/TweenManager.h"


namespace engine {
namespace {

struct Counted {
  long start = test::AllocationCount();
  long Count() const { return test::AllocationCount() - start; }
};

// What a busy frame of the game asks for: 600 loose tweens with callbacks and 50 sequences of
// two tweens and a callback each, 750 tween slots in all, started again as they finish.
TEST(TweenAllocation, SevenHundredFiftyTweensAndFiftySequencesRunWithoutAllocating) {
  TweenManager tweens;
  tweens.SetCapacity(750, 50);
  static float values[750];
  int completed = 0;

  auto startAll = [&] {
    for (int i = 0; i < 600; ++i) {
      float* v = &values[i];
      tweens.To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 0.5f + 0.0005f * i)
          .SetTarget(v)
          .SetLoops(2, LoopType::Yoyo)
          .OnComplete([&completed, v] {
            ++completed;
            *v = 0.0f;
          });
    }
    for (int s = 0; s < 50; ++s) {
      float* a = &values[600 + 3 * s];
      float* b = a + 1;
      tweens.CreateSequence()
          .Append(tweens.To([a] { return *a; }, [a](float x) { *a = x; }, 1.0f, 0.3f))
          .Join(tweens.To([b] { return *b; }, [b](float x) { *b = x; }, 2.0f, 0.6f))
          .AppendCallback([&completed] { ++completed; })
          .SetLoops(2);
    }
  };

  // One warm-up round, then count a few rounds.
  startAll();
  EXPECT_EQ(tweens.TweenCount(), 750);
  EXPECT_EQ(tweens.SequenceCount(), 50);
  for (int f = 0; f < 120; ++f) tweens.Update(1.0f / 60.0f, 1.0f / 60.0f);
  EXPECT_EQ(tweens.TweenCount(), 0);

  long counted = 0;
  {
    Counted guard;
    for (int round = 0; round < 3; ++round) {
      startAll();
      for (int f = 0; f < 30; ++f) tweens.Update(1.0f / 60.0f, 1.0f / 60.0f);
      tweens.Kill(&values[0]);  // some die early, by target
      for (int f = 0; f < 90; ++f) tweens.Update(1.0f / 60.0f, 1.0f / 60.0f);
    }
    counted = guard.Count();
  }
  EXPECT_EQ(counted, 0);
  EXPECT_EQ(tweens.TweenCount(), 0);
  EXPECT_EQ(completed, 700 + 3 * 699);
  EXPECT_EQ(tweens.TweenCapacity(), 768);  // never grew
}

}  // namespace
}  // namespace engine
