/*
 * Builds timelines of tweens, gaps and callbacks, then moves time by hand and checks values,
 * callback order and what is left alive. FloatTo ties a tween to a float, Step moves the test's
 * clock and the manager together, and Mark logs a name with the clock's reading. The clock moves
 * before the manager updates, so a callback passed in the middle of a step is stamped with the end
 * of that step. The expected logs depend on this.
 */
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/tween/TweenManager.h"

namespace engine {
namespace {

class SequenceTest : public ::testing::Test {
 protected:
  // The tween keeps the address of v, so the variable must outlive it. Linear is set by default to
  // make the expected values plain fractions of the way.
  Tween FloatTo(float& v, float to, float duration, Ease ease = Ease::Linear) {
    float* p = &v;
    return tweens.To([p] { return *p; }, [p](float x) { *p = x; }, to, duration).SetEase(ease);
  }
  // Times in these tests are sixteenths of a second: exact in binary, so boundaries are exact.
  static constexpr float S = 1.0f / 16.0f;

  void Step(float dt, int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      time += dt;
      tweens.Update(dt, dt);
    }
  }
  // Records the time (in sixteenths) at which it is called.
  TweenCallback Mark(std::string name) {
    // Rounding to the nearest sixteenth gives whole numbers, so a call at 0.5 s logs as "name@8".
    return [this, name = std::move(name)] {
      log.push_back(name + "@" + std::to_string(std::lround(time / S)));
    };
  }

  TweenManager tweens;
  float value = 0.0f;
  float time = 0.0f;
  std::vector<std::string> log;
};

// The scale-appear animation: each step starts from where the last one ended.
TEST_F(SequenceTest, AppendedTweensChainAndEachTakesItsStartWhenReached) {
  int completes = 0;
  tweens.CreateSequence()
      .Append(FloatTo(value, 1.05f, 0.2f))
      .Append(FloatTo(value, 0.95f, 0.4f))
      .Append(FloatTo(value, 1.0f, 0.2f))
      .OnComplete([&] { ++completes; });
  struct Expect {
    float time, value;
  };
  // At 0.4 the second tween is halfway from 1.05 to 0.95, giving 1.0; at 0.7 the third is halfway
  // from 0.95 to 1.0, giving 0.975.
  const Expect expected[] = {{0.1f, 0.525f}, {0.2f, 1.05f}, {0.4f, 1.0f}, {0.6f, 0.95f},
                             {0.7f, 0.975f}};
  for (const Expect& e : expected) {
    // Steps by the distance from the clock to the next checkpoint, so the table must be in rising
    // order of time.
    Step(e.time - time);
    EXPECT_NEAR(value, e.value, 1e-4f) << "at " << e.time;
  }
  EXPECT_EQ(completes, 0);
  Step(0.2f);
  EXPECT_EQ(value, 1.0f);
  EXPECT_EQ(completes, 1);
  EXPECT_EQ(tweens.TweenCount(), 0);
  EXPECT_EQ(tweens.SequenceCount(), 0);
}

TEST_F(SequenceTest, OneLargeStepStillChainsInOrder) {
  float end = -1.0f;
  tweens.CreateSequence()
      .Append(FloatTo(value, 1.05f, 0.2f))
      .Append(FloatTo(value, 0.0f, 0.4f))
      .OnComplete([&] { end = value; });
  // A single step far past the 0.6 s total: the second tween must still take its turn after the
  // first, and the value is read inside OnComplete.
  Step(5.0f);
  EXPECT_EQ(end, 0.0f);
}

TEST_F(SequenceTest, JoinInsertAndCallbacksHappenAtTheirTimesOnce) {
  float a = 0.0f, b = 0.0f, c = 0.0f;
  Sequence seq = tweens.CreateSequence();
  seq.AppendCallback(Mark("start"))
      .Append(FloatTo(a, 1.0f, 8 * S).OnComplete(Mark("a")))
      .Join(FloatTo(b, 1.0f, 6 * S).OnComplete(Mark("b")))  // starts with a
      .AppendCallback(Mark("afterA"))
      .Insert(4 * S, FloatTo(c, 1.0f, S).OnComplete(Mark("c")))
      .InsertCallback(4 * S, Mark("quarter"))
      .AppendInterval(8 * S)
      .OnComplete(Mark("done"));
  // The 8 of a and the interval of 8 make 16 sixteenths. The joined b (0 to 6) and the inserted c
  // (4 to 5) lie within a's span and add nothing.
  EXPECT_EQ(seq.Duration(), 1.0f);
  // Runs four steps past the end, so a callback that fired again would show in the log.
  Step(S, 20);
  EXPECT_EQ(log, (std::vector<std::string>{"start@1", "quarter@4", "c@5", "b@6", "a@8",
                                           "afterA@8", "done@16"}));
  EXPECT_EQ(a, 1.0f);
  EXPECT_EQ(b, 1.0f);
  EXPECT_EQ(c, 1.0f);
}

TEST_F(SequenceTest, CallbackOrderWithinOneUpdateFollowsTheTimeline) {
  tweens.CreateSequence()
      .AppendCallback(Mark("0"))
      .AppendInterval(2 * S)
      .AppendCallback(Mark("1"))
      .AppendInterval(2 * S)
      .AppendCallback(Mark("2"));
  Step(S);
  Step(16 * S);
  // The second step goes from 1 to 17 and passes the callbacks at 2 and 4 together; they share a
  // stamp but keep their order.
  EXPECT_EQ(log, (std::vector<std::string>{"0@1", "1@17", "2@17"}));
}

TEST_F(SequenceTest, PrependAndIntervalsShiftTheTimeline) {
  float a = 0.0f, b = 0.0f;
  Sequence seq = tweens.CreateSequence()
                     .Append(FloatTo(a, 1.0f, 4 * S))
                     .Prepend(FloatTo(b, 1.0f, 4 * S))
                     .PrependInterval(2 * S);
  // The interval takes 0 to 2, b takes 2 to 6 and a is pushed back to 6 to 10. At 8, therefore, b
  // is done and a is halfway.
  EXPECT_EQ(seq.Duration(), 10 * S);
  Step(2 * S);
  EXPECT_EQ(b, 0.0f);
  Step(2 * S);
  EXPECT_EQ(b, 0.5f);
  EXPECT_EQ(a, 0.0f);
  Step(4 * S);
  EXPECT_EQ(b, 1.0f);
  EXPECT_EQ(a, 0.5f);
}

TEST_F(SequenceTest, DelayOfTheSequenceAndOfItsTweens) {
  float a = 0.0f;
  tweens.CreateSequence()
      .Append(FloatTo(a, 1.0f, 2 * S).SetDelay(3 * S))
      .AppendCallback(Mark("end"))
      .SetDelay(5 * S);
  // The delays add up: 5 for the sequence and 3 for the tween inside it. The tween runs from 8 to
  // 10, so it has not moved at 8, is halfway at 9, and the callback comes at 10.
  Step(S, 8);
  EXPECT_EQ(a, 0.0f);
  Step(S);
  EXPECT_EQ(a, 0.5f);
  Step(S, 2);
  EXPECT_EQ(log, (std::vector<std::string>{"end@10"}));
}

TEST_F(SequenceTest, RestartLoopsReplayFromTheFirstStartValues) {
  int steps = 0, completes = 0;
  tweens.CreateSequence()
      .AppendCallback(Mark("pass"))
      .Append(FloatTo(value, 1.0f, 8 * S))
      .Append(FloatTo(value, 2.0f, 8 * S))
      .SetLoops(3)
      .OnStepComplete([&] { ++steps; })
      .OnComplete([&] { ++completes; });
  Step(4 * S);
  EXPECT_EQ(value, 0.5f);
  Step(16 * S);  // 4/16 s into the second pass: rewound to 0, then forward
  EXPECT_EQ(value, 0.5f);
  EXPECT_EQ(steps, 1);
  // Time reaches 52, past the 48 of three passes. The second step of this pair ends the last pass,
  // and the value stays at its end instead of rewinding.
  Step(16 * S, 2);
  EXPECT_EQ(value, 2.0f);
  EXPECT_EQ(steps, 3);
  EXPECT_EQ(completes, 1);
  EXPECT_EQ(log, (std::vector<std::string>{"pass@4", "pass@20", "pass@36"}));
}

// The daily gift's twinkle: loops forever, and when stopped ends after its current pass.
TEST_F(SequenceTest, AForeverLoopToldToStopEndsAfterItsCurrentPass) {
  int completes = 0;
  Sequence seq = tweens.CreateSequence()
                     .AppendInterval(2 * S)
                     .Append(FloatTo(value, 1.0f, 4 * S))
                     .Append(FloatTo(value, 0.0f, 4 * S))
                     .SetLoops(-1)
                     .OnComplete([&] { ++completes; });
  // One pass is 2 + 4 + 4 = 10, so this ends exactly at the close of the fifth pass.
  Step(10 * S, 5);
  Step(4 * S);  // into the sixth pass
  EXPECT_EQ(value, 0.5f);
  // Five passes are already behind it, more than the new count, yet the value must not jump: the
  // sixth pass plays to its end before OnComplete runs.
  seq.SetLoops(1);
  Step(2 * S);
  EXPECT_EQ(value, 1.0f);
  EXPECT_EQ(completes, 0);
  Step(4 * S);
  EXPECT_EQ(value, 0.0f);
  EXPECT_EQ(completes, 1);
  EXPECT_FALSE(seq.IsActive());
}

TEST_F(SequenceTest, YoyoPlaysTheTimelineBackwards) {
  tweens.CreateSequence()
      .AppendCallback(Mark("start"))
      .Append(FloatTo(value, 1.0f, 8 * S))
      .Append(FloatTo(value, 3.0f, 8 * S))
      .SetLoops(2, LoopType::Yoyo)
      .OnComplete(Mark("done"));
  Step(12 * S);
  EXPECT_EQ(value, 2.0f);
  // Time 20 on a way back that ends at 32 is timeline position 12, the same place as on the way
  // out, hence the same value.
  Step(8 * S);  // 4/16 s into the way back
  EXPECT_EQ(value, 2.0f);
  // Time 28 is position 4, halfway through the first tween.
  Step(8 * S);
  EXPECT_EQ(value, 0.5f);
  Step(4 * S);
  EXPECT_EQ(value, 0.0f);
  // Callbacks are passed again only going forward.
  EXPECT_EQ(log, (std::vector<std::string>{"start@12", "done@32"}));
}

TEST_F(SequenceTest, EaseMapsTheWholeTimeline) {
  float a = 0.0f, b = 0.0f;
  tweens.CreateSequence()
      .Append(FloatTo(a, 1.0f, 0.5f))
      .Append(FloatTo(b, 1.0f, 0.5f))
      .SetEase(Ease::OutSine);
  Step(0.5f);  // timeline at sin(pi/4) = 0.707
  EXPECT_EQ(a, 1.0f);
  // The second tween covers 0.5 to 1.0 of the timeline, so at 0.707 it is (0.707 - 0.5) / 0.5 =
  // 0.414 of the way.
  EXPECT_NEAR(b, (std::sin(0.25f * 3.14159265f) - 0.5f) / 0.5f, 1e-4f);
}

TEST_F(SequenceTest, KillWithoutCompleteStopsEverything) {
  float a = 0.0f;
  int kills = 0;
  Sequence seq = tweens.CreateSequence()
                     .Append(FloatTo(a, 1.0f, 1.0f))
                     .AppendCallback(Mark("never"))
                     .OnComplete(Mark("never"))
                     .OnKill([&] { ++kills; });
  Step(0.5f);
  seq.Kill();
  // Steps past the planned end, to show that neither the value nor the callbacks go on after the
  // kill. OnKill still runs, OnComplete does not.
  Step(1.0f);
  EXPECT_NEAR(a, 0.5f, 1e-5f);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(kills, 1);
  EXPECT_EQ(tweens.TweenCount(), 0);
  EXPECT_EQ(tweens.SequenceCount(), 0);
}

TEST_F(SequenceTest, KillWithCompleteJumpsToTheEnd) {
  float a = 0.0f, b = 0.0f;
  Sequence seq = tweens.CreateSequence()
                     .Append(FloatTo(a, 1.0f, 1.0f))
                     .AppendCallback(Mark("inner"))
                     .Append(FloatTo(b, 2.0f, 1.0f))
                     .OnComplete(Mark("done"))
                     .OnKill(Mark("kill"));
  // Completing sets both tweens to their end values without any update, so the clock still reads 0
  // in the log, with OnComplete ahead of OnKill.
  seq.Complete();  // before it ever ran
  EXPECT_EQ(a, 1.0f);
  EXPECT_EQ(b, 2.0f);
  // Callbacks inside the timeline are skipped; the sequence's own run.
  EXPECT_EQ(log, (std::vector<std::string>{"done@0", "kill@0"}));
}

TEST_F(SequenceTest, OnlyFreshTweensJoinAndOnlyBeforeTheStart) {
  float a = 0.0f, b = 0.0f;
  Tween running = FloatTo(a, 1.0f, 1.0f);
  // This update starts the tween, which makes it too late to join a sequence; the duration of 0
  // shows that Append left it out.
  Step(0.1f);
  Sequence seq = tweens.CreateSequence().Append(running);
  EXPECT_FLOAT_EQ(seq.Duration(), 0.0f);
  Tween inner = FloatTo(b, 1.0f, 1.0f);
  seq.Append(inner);
  inner.Kill();  // a tween inside a sequence is the sequence's
  EXPECT_TRUE(inner.IsActive());
  // The update starts the sequence and closes it to additions, so the duration below stays at the
  // 1 s of inner.
  Step(0.1f);
  seq.Append(FloatTo(b, 5.0f, 1.0f));  // too late: it runs on its own
  EXPECT_FLOAT_EQ(seq.Duration(), 1.0f);
  Tween other = FloatTo(a, 0.0f, 1.0f);
  Sequence second = tweens.CreateSequence().Append(inner);  // already placed
  EXPECT_FLOAT_EQ(second.Duration(), 0.0f);
  other.Kill();
}

TEST_F(SequenceTest, ACallbackMayKillItsOwnSequence) {
  float a = 0.0f;
  int kills = 0;
  // Declared before the chain is built, because the callback captures the variable by reference
  // and needs it to hold the finished handle when it runs.
  Sequence seq;
  seq = tweens.CreateSequence()
            .Append(FloatTo(a, 1.0f, 2 * S))
            .AppendCallback([&] { seq.Kill(); })
            .Append(FloatTo(a, 5.0f, 2 * S))
            .OnComplete(Mark("never"))
            .OnKill([&] { ++kills; });
  // The step covers the whole timeline, but the kill at 2 sixteenths must stop the rest of that
  // same update: a stays at 1 and never heads for 5.
  Step(8 * S);
  EXPECT_EQ(a, 1.0f);
  EXPECT_EQ(kills, 1);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(tweens.TweenCount(), 0);
}

TEST_F(SequenceTest, EmptyAndCallbackOnlySequencesCompleteAtOnce) {
  tweens.CreateSequence().OnComplete(Mark("empty"));
  tweens.CreateSequence().AppendCallback(Mark("cb")).OnComplete(Mark("cbDone"));
  Step(S);
  // Even with no length, a sequence completes in the first update and not while it is being built,
  // so the stamps read 1. The inner callback comes before its sequence's OnComplete.
  EXPECT_EQ(log, (std::vector<std::string>{"empty@1", "cb@1", "cbDone@1"}));
}

}  // namespace
}  // namespace engine
