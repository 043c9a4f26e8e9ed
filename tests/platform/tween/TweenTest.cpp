/*
 * Exercises the tween manager on its own, with time passed in by hand and plain floats, vectors
 * and quaternions as the values. FloatTo starts a tween that reads and writes through a pointer,
 * Step feeds time to Update, and the tests compare the value, the counters or the log of
 * callbacks. They pin down the timing of delays and loops, what completing and killing do, the
 * order of callbacks, and what may be done from inside a callback. Handles are tested as weak
 * references: one may outlast its tween or even its manager.
 */
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/Log.h"
#include "platform/tween/TweenManager.h"
#include "platform/tween/Tweens.h"

namespace engine {
namespace {

// A manager driven by hand and a few plain values to tween.
class TweenTest : public ::testing::Test {
 protected:
  Tween FloatTo(float& value, float to, float duration) {
    // The tween keeps this address, so the float has to stay in place for as long as the tween
    // runs.
    float* v = &value;
    return tweens.To([v] { return *v; }, [v](float x) { *v = x; }, to, duration);
  }
  void Step(float dt, int frames = 1) {
    // Scaled and unscaled time advance alike here; a test that needs them to differ calls Update
    // itself.
    for (int i = 0; i < frames; ++i) tweens.Update(dt, dt);
  }

  TweenManager tweens;
  float value = 0.0f;
  std::vector<std::string> log;
};

TEST_F(TweenTest, DefaultEaseIsOutQuadAndTheEndIsExact) {
  FloatTo(value, 0.7f, 1.0f);
  Step(0.5f);
  // Out-quad is 1 - (1 - t)^2, which is 0.75 half-way.
  EXPECT_FLOAT_EQ(value, 0.7f * 0.75f);
  Step(0.5f);
  // Compared exactly: the last update must leave the target itself, not an interpolation that
  // lands near it.
  EXPECT_EQ(value, 0.7f);
  EXPECT_EQ(tweens.TweenCount(), 0);
}

TEST_F(TweenTest, DelayWaitsAndTheStartValueIsReadWhenTheTweenStarts) {
  FloatTo(value, 10.0f, 1.0f).SetDelay(0.5f).SetEase(Ease::Linear);
  Step(0.25f);
  EXPECT_EQ(value, 0.0f);
  value = 4.0f;  // moved by someone else during the delay
  Step(0.5f);    // 0.25 s into the tween
  // 0.75 s have passed and the delay took 0.5 of them, so the rest of that step counts towards the
  // tween. It runs from the 4 found at its start, giving 5.5.
  EXPECT_FLOAT_EQ(value, 4.0f + 6.0f * 0.25f);
  Step(0.75f);
  EXPECT_EQ(value, 10.0f);
}

TEST_F(TweenTest, YoyoCountsEachLegAsOneLoop) {
  int steps = 0, completes = 0;
  FloatTo(value, 1.0f, 1.0f)
      .SetEase(Ease::Linear)
      .SetLoops(4, LoopType::Yoyo)
      .OnStepComplete([&] { ++steps; })
      .OnComplete([&] { ++completes; });
  struct Expect {
    float time;
    float value;
    int steps;
  };
  // Times are absolute and the loop below steps by the differences. At 2.75 s the third leg is
  // 0.75 forward with two legs done; at 3.5 s the fourth is half-way back with three done.
  const Expect expected[] = {{0.5f, 0.5f, 0}, {1.0f, 1.0f, 1}, {1.5f, 0.5f, 1},
                             {2.0f, 0.0f, 2}, {2.75f, 0.75f, 2}, {3.5f, 0.5f, 3}};
  float time = 0.0f;
  for (const Expect& e : expected) {
    Step(e.time - time);
    time = e.time;
    EXPECT_NEAR(value, e.value, 1e-5f) << "at " << e.time;
    EXPECT_EQ(steps, e.steps) << "at " << e.time;
  }
  EXPECT_EQ(completes, 0);
  Step(0.5f);  // the fourth leg ends back at the start
  EXPECT_EQ(value, 0.0f);
  EXPECT_EQ(steps, 4);
  EXPECT_EQ(completes, 1);
  // A further update must not complete it a second time.
  Step(1.0f);
  EXPECT_EQ(completes, 1);
}

TEST_F(TweenTest, YoyoBackLegMirrorsTheEase) {
  FloatTo(value, 1.0f, 1.0f).SetLoops(2, LoopType::Yoyo);  // out-quad
  Step(0.75f);
  const float forward = value;
  Step(0.5f);  // 0.25 s into the way back: the mirror of 0.75 s
  // Both are 0.9375. Had the back leg eased afresh from 1 to 0, it would stand at 0.5625 after
  // 0.25 s.
  EXPECT_FLOAT_EQ(value, forward);
}

TEST_F(TweenTest, RestartAndIncrementalLoops) {
  float restart = 0.0f, incremental = 0.0f;
  int restartSteps = 0;
  FloatTo(restart, 2.0f, 1.0f)
      .SetEase(Ease::Linear)
      .SetLoops(3, LoopType::Restart)
      .OnStepComplete([&] { ++restartSteps; });
  FloatTo(incremental, 2.0f, 1.0f).SetEase(Ease::Linear).SetLoops(3, LoopType::Incremental);
  Step(1.25f);
  // Both are a quarter into the second loop. Restart begins again at 0 and reaches 0.5;
  // incremental begins at the 2 where the first loop ended and reaches 2.5.
  EXPECT_FLOAT_EQ(restart, 0.5f);
  EXPECT_FLOAT_EQ(incremental, 2.5f);
  EXPECT_EQ(restartSteps, 1);
  Step(2.0f);  // past the end in one step
  EXPECT_EQ(restart, 2.0f);
  // Three loops of 2 add up to 6.
  EXPECT_FLOAT_EQ(incremental, 6.0f);
  // The one long step crossed two loop ends, and each was reported.
  EXPECT_EQ(restartSteps, 3);
  EXPECT_EQ(tweens.TweenCount(), 0);
}

TEST_F(TweenTest, InfiniteLoopsRunUntilKilled) {
  int completes = 0, kills = 0;
  Tween t = FloatTo(value, 1.0f, 0.5f)
                .SetEase(Ease::Linear)
                .SetLoops(-1, LoopType::Yoyo)
                .OnComplete([&] { ++completes; })
                .OnKill([&] { ++kills; });
  // About 100 s, or some 200 legs of half a second.
  Step(0.1f, 1000);
  EXPECT_TRUE(t.IsActive());
  EXPECT_EQ(completes, 0);
  t.Complete();  // forever loops complete at the end value
  EXPECT_EQ(value, 1.0f);
  EXPECT_EQ(completes, 1);
  EXPECT_EQ(kills, 1);
  EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, KillWithAndWithoutComplete) {
  struct Case {
    bool complete;
    float value;
    std::vector<std::string> log;
  };
  // A plain kill leaves the value where it stands and reports only the kill. Killing with complete
  // first moves it to the end and reports completion before the kill.
  const Case cases[] = {{false, 0.5f, {"kill"}}, {true, 1.0f, {"complete", "kill"}}};
  for (const Case& c : cases) {
    value = 0.0f;
    log.clear();
    Tween t = FloatTo(value, 1.0f, 1.0f)
                  .SetEase(Ease::Linear)
                  .OnComplete([this] { log.push_back("complete"); })
                  .OnKill([this] { log.push_back("kill"); });
    Step(0.5f);
    t.Kill(c.complete);
    EXPECT_EQ(value, c.value);
    EXPECT_EQ(log, c.log);
    Step(1.0f);  // nothing more happens
    EXPECT_EQ(value, c.value);
    EXPECT_EQ(log, c.log);
  }
}

TEST_F(TweenTest, CompletingBeforeTheDelayEndsStillTakesTheStartValue) {
  value = 3.0f;
  Tween t = FloatTo(value, 1.0f, 1.0f).SetDelay(2.0f).SetRelative();
  Step(0.5f);
  t.Complete();
  // The start value 3 had not been read when Complete came, since the delay was still running. It
  // must be read then, or the relative 1 would be added to the wrong base.
  EXPECT_EQ(value, 4.0f);
}

TEST_F(TweenTest, KillByTargetStopsOnlyThatTarget) {
  int a = 0, b = 0;
  float va = 0.0f, vb = 0.0f, vSeq = 0.0f;
  FloatTo(va, 1.0f, 1.0f).SetTarget(&a);
  FloatTo(va, 1.0f, 1.0f).SetTarget(&a);
  FloatTo(vb, 1.0f, 1.0f).SetTarget(&b);
  // A sequence dies with any of its tweens' targets.
  Sequence seq = tweens.CreateSequence().Append(FloatTo(vSeq, 1.0f, 1.0f).SetTarget(&a));
  EXPECT_TRUE(tweens.IsTweening(&a));
  // Two tweens on va plus the one inside the sequence.
  EXPECT_EQ(tweens.Kill(&a), 3);
  EXPECT_FALSE(tweens.IsTweening(&a));
  EXPECT_FALSE(seq.IsActive());
  Step(0.5f);
  // Killed before the first update, so nothing was ever written.
  EXPECT_EQ(va, 0.0f);
  EXPECT_EQ(vSeq, 0.0f);
  EXPECT_GT(vb, 0.0f);
  EXPECT_EQ(tweens.Kill(nullptr), 0);  // untargeted tweens are not "the null target's"
  // Killing by target can complete as well, which puts vb at its end.
  EXPECT_EQ(tweens.Kill(&b, true), 1);
  EXPECT_EQ(vb, 1.0f);
}

TEST_F(TweenTest, StaleHandlesAreHarmless) {
  Tween first = FloatTo(value, 1.0f, 0.1f);
  // Goes past the end, so the tween finishes and gives up its slot.
  Step(0.2f);
  EXPECT_FALSE(first.IsActive());
  // The slot is reused; the old handle must not reach the new tween.
  float other = 0.0f;
  Tween second = FloatTo(other, 1.0f, 1.0f).SetEase(Ease::Linear);
  first.Kill();
  // If these calls reached the second tween, its ease would change the 0.5 expected below, and its
  // completion would fail the test.
  first.SetEase(Ease::InBack).SetLoops(5).OnComplete([] { FAIL(); });
  Step(0.5f);
  EXPECT_TRUE(second.IsActive());
  EXPECT_FLOAT_EQ(other, 0.5f);
  // A handle that was never given a tween accepts the same calls.
  Tween none;
  none.Kill(true);
  EXPECT_FALSE(none.IsActive());
  // A handle that outlives its manager.
  Tween orphan;
  {
    TweenManager inner;
    orphan = inner.To([] { return 0.0f; }, [](float) {}, 1.0f, 1.0f);
    EXPECT_TRUE(orphan.IsActive());
  }
  // Asking the handle, and killing through it, must both do nothing once the manager is gone.
  EXPECT_FALSE(orphan.IsActive());
  orphan.Kill(true);
}

TEST_F(TweenTest, CallbacksMayKillAndCreateTweens) {
  int kills = 0;
  Tween self;
  // The lambda holds self by reference because the handle is assigned only after the chain
  // returns. The callback first runs in Step, by which time self is set.
  self = FloatTo(value, 1.0f, 1.0f).OnUpdate([&] { self.Kill(); }).OnKill([&] { ++kills; });
  float chained = 0.0f;
  // The callback adds a tween while the manager is in the middle of its update, so the update must
  // cope with its set of tweens changing under it.
  FloatTo(chained, 1.0f, 0.5f).SetEase(Ease::Linear).OnComplete([&] {
    FloatTo(chained, 0.0f, 1.0f).SetEase(Ease::Linear);
  });
  Step(0.5f);
  EXPECT_EQ(kills, 1);
  EXPECT_FALSE(self.IsActive());
  EXPECT_EQ(chained, 1.0f);  // the new tween waits for the next update
  Step(0.25f);
  // A quarter of the way from 1 back to 0.
  EXPECT_FLOAT_EQ(chained, 0.75f);
  EXPECT_EQ(tweens.TweenCount(), 1);
}

TEST_F(TweenTest, CallbackOrderOnTheLastUpdate) {
  FloatTo(value, 1.0f, 1.0f)
      .OnUpdate([this] { log.push_back("update"); })
      .OnStepComplete([this] { log.push_back("step"); })
      .OnComplete([this] { log.push_back("complete"); })
      .OnKill([this] { log.push_back("kill"); });
  // Twice the duration in a single update, yet each callback comes once.
  Step(2.0f);
  EXPECT_EQ(log, (std::vector<std::string>{"update", "step", "complete", "kill"}));
}

TEST_F(TweenTest, RelativeFromAndZeroDuration) {
  value = 2.0f;
  FloatTo(value, 3.0f, 1.0f).SetRelative();
  Step(1.0f);
  // The relative target is added to the start: 2 + 3.
  EXPECT_EQ(value, 5.0f);

  value = 1.0f;
  // From turns the tween round: it starts at the given 0 and ends at the value held before, 1.
  FloatTo(value, 0.0f, 1.0f).SetEase(Ease::Linear).From();
  EXPECT_EQ(value, 0.0f);  // the start is set at once
  Step(0.5f);
  EXPECT_FLOAT_EQ(value, 0.5f);
  Step(0.5f);
  EXPECT_EQ(value, 1.0f);

  value = 1.0f;
  FloatTo(value, 2.0f, 1.0f).From(true);
  // With From(true) the given 2 is an offset from the current 1, so it starts at 3.
  EXPECT_EQ(value, 3.0f);

  int completes = 0;
  FloatTo(value, 9.0f, 0.0f).OnComplete([&] { ++completes; });
  // No time passes, but an update is still enough to finish a tween of zero length.
  Step(0.0f);
  EXPECT_EQ(value, 9.0f);
  EXPECT_EQ(completes, 1);
}

TEST_F(TweenTest, IndependentUpdateUsesUnscaledTime) {
  float scaled = 0.0f, unscaled = 0.0f;
  FloatTo(scaled, 1.0f, 1.0f).SetEase(Ease::Linear);
  // Follows the second argument of Update, the unscaled time, in place of the first.
  FloatTo(unscaled, 1.0f, 1.0f).SetEase(Ease::Linear).SetUpdate(true);
  tweens.Update(0.0f, 0.5f);  // time scale 0, as while paused
  EXPECT_EQ(scaled, 0.0f);
  EXPECT_FLOAT_EQ(unscaled, 0.5f);
}

TEST_F(TweenTest, VectorsAndCustomEase) {
  glm::vec4 colour(1.0f, 1.0f, 1.0f, 1.0f);
  glm::vec4* c = &colour;
  tweens.To([c] { return *c; }, [c](glm::vec4 v) { *c = v; }, glm::vec4(0.5f, 0.5f, 0.5f, 0.0f),
            1.0f)
      .SetEase([](float t) { return t * t * t; });
  Step(0.5f);
  // The cubic gives 0.125 half-way, applied to each channel's own distance: red loses 0.0625 of
  // its 0.5, alpha 0.125 of its 1.
  EXPECT_FLOAT_EQ(colour.r, 1.0f - 0.5f * 0.125f);
  EXPECT_FLOAT_EQ(colour.a, 1.0f - 0.125f);
}

// Angles in degrees: the generic entry the rotation helpers use.
TEST_F(TweenTest, AngleTweensTakeTheShortWayUnlessAsked) {
  struct Case {
    float from, to;
    RotateMode mode;
    float half;  // value half-way (linear)
    float end;
  };
  // Fast takes the turn of at most 180 degrees and does not wrap the result: 350 to 10 is +20, so
  // it ends at 370. FastBeyond360 runs through the plain numbers, so the same pair goes down
  // through 180.
  const Case cases[] = {
      {350.0f, 10.0f, RotateMode::Fast, 360.0f, 370.0f},
      {0.0f, 270.0f, RotateMode::Fast, -45.0f, -90.0f},  // a quarter turn
      {0.0f, -10.0f, RotateMode::Fast, -5.0f, -10.0f},
      {350.0f, 10.0f, RotateMode::FastBeyond360, 180.0f, 10.0f},
      {0.0f, 720.0f, RotateMode::FastBeyond360, 360.0f, 720.0f},
  };
  for (const Case& k : cases) {
    value = k.from;
    float* v = &value;
    // Create carries values of different kinds in a vec4; a float uses x alone.
    tweens
        .Create(TweenManager::ValueKind::Float, [v] { return glm::vec4(*v, 0, 0, 0); },
                [v](const glm::vec4& x) { *v = x.x; }, glm::vec4(k.to, 0, 0, 0), 1.0f, true,
                k.mode)
        .SetEase(Ease::Linear);
    Step(0.5f);
    EXPECT_NEAR(value, k.half, 1e-3f) << k.from << " -> " << k.to;
    Step(0.5f);
    EXPECT_NEAR(value, k.end, 1e-3f) << k.from << " -> " << k.to;
  }
}

TEST_F(TweenTest, QuaternionTweensTakeTheShortWay) {
  // glm's constructor takes w first, so this is no rotation.
  glm::quat q(1.0f, 0.0f, 0.0f, 0.0f);
  glm::quat* p = &q;
  const glm::quat to = glm::angleAxis(glm::radians(270.0f), glm::vec3(0, 0, 1));
  tweens.To([p] { return *p; }, [p](glm::quat v) { *p = v; }, to, 1.0f).SetEase(Ease::Linear);
  Step(0.5f);
  // Half of the short way (-90 degrees) is -45 degrees.
  const glm::vec3 along = q * glm::vec3(1, 0, 0);
  EXPECT_NEAR(std::atan2(along.y, along.x), glm::radians(-45.0f), 1e-4f);
  Step(0.5f);
  // q and -q are the same rotation, and the short way may end on either, so the sign of the dot
  // product is ignored.
  EXPECT_NEAR(std::abs(glm::dot(q, to)), 1.0f, 1e-5f);
}

// Callers pass on end actions that may be absent.
TEST_F(TweenTest, AnEmptyStdFunctionIsNoCallback) {
  std::function<void()> absent;
  int calls = 0;
  std::function<void()> present = [&calls] { ++calls; };
  // Calling an empty std::function throws, so it has to be recognised as absent when it is passed
  // in, not when the tween ends.
  FloatTo(value, 1.0f, 0.5f).OnComplete(absent).OnKill(present);
  // A null function pointer counts as absent in the same way.
  void (*nothing)() = nullptr;
  FloatTo(value, 1.0f, 0.5f).OnComplete(nothing);
  Step(0.5f);
  EXPECT_EQ(calls, 1);
}

TEST_F(TweenTest, ReplacingARunningCallbackIsRefused) {
  int first = 0, second = 0;
  Tween t;
  t = FloatTo(value, 1.0f, 1.0f).OnUpdate([&] {
    ++first;
    t.OnUpdate([&] { ++second; });  // would destroy this very lambda
  });
  Step(0.1f, 3);
  // The refused call leaves the old callback in place, and it goes on running at each update.
  EXPECT_EQ(first, 3);
  EXPECT_EQ(second, 0);
}

TEST_F(TweenTest, GoingPastTheReservationWarnsAndStillWorks) {
  std::vector<std::string> messages;
  Log::Capture(&messages);
  tweens.SetCapacity(1, 1);
  // Read back instead of assuming 1, since the manager may reserve more than it was asked for.
  const int reserved = tweens.TweenCapacity();
  // Sized in full before the tweens start: they keep pointers to the elements, which a growing
  // vector would move.
  std::vector<float> values(static_cast<std::size_t>(reserved) + 1, 0.0f);
  for (float& v : values) FloatTo(v, 1.0f, 0.5f);
  // Ends the capture before the checks. ASSERT_EQ can leave the test early, and the log would then
  // hold a pointer to a vector that no longer exists.
  Log::Capture(nullptr);
  EXPECT_EQ(tweens.TweenCount(), reserved + 1);
  EXPECT_GT(tweens.TweenCapacity(), reserved);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("tweens at once"), std::string::npos);
  Step(0.5f);
  for (float v : values) EXPECT_EQ(v, 1.0f);
}

TEST_F(TweenTest, KillingByTargetFromInsideATweenOfThatTarget) {
  int target = 0;
  float other = 0.0f;
  int kills = 0;
  // The kill runs while this tween is completing and is itself among the targets, so the manager
  // must end both without tripping over the one it is working on.
  FloatTo(value, 1.0f, 0.5f).SetTarget(&target).OnComplete([&] { tweens.Kill(&target); });
  FloatTo(other, 1.0f, 1.0f).SetTarget(&target).OnKill([&] { ++kills; });
  Step(0.5f);
  // The other tween is told of its death exactly once.
  EXPECT_EQ(kills, 1);
  EXPECT_EQ(tweens.TweenCount(), 0);
}

TEST_F(TweenTest, FreeHelpersUseTheCurrentManager) {
  EXPECT_EQ(TweenManager::Current(), &tweens);
  float* v = &value;
  Tween t = TweenTo([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 1.0f);
  EXPECT_TRUE(t.IsActive());
  EXPECT_TRUE(TweenSequence().IsActive());
  {
    // The newest manager becomes current, and its end hands the place back to the one before.
    TweenManager newer;
    EXPECT_EQ(TweenManager::Current(), &newer);
  }
  EXPECT_EQ(TweenManager::Current(), &tweens);
  // Reaches the fixture's manager through Current. The capacities are lower bounds, hence the
  // comparisons with GE.
  SetTweenCapacity(300, 60);
  EXPECT_GE(tweens.TweenCapacity(), 300);
  EXPECT_GE(tweens.SequenceCapacity(), 60);
}

}  // namespace
}  // namespace engine
