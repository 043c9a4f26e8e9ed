/*
 * Checks coroutines and delayed calls that belong to a component: when they resume, and what stops
 * them. Runner offers routines that note their progress in steps and ticks; the tests start them,
 * run frames and compare. A routine runs to its first wait when it is started, and after that it
 * moves on once a frame, after Update. Stopping is checked through FrameGuard, whose destructor
 * shows that the routine's memory was really released and not just left waiting.
 */
#include <memory>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "CoreFixture.h"

namespace engine::test {
namespace {

using ::testing::ElementsAre;

// Counts its own destruction, to show that a stopped routine's frame is freed.
struct FrameGuard {
  // Must point to an int that outlives the routine, since it is written when the routine's frame
  // is destroyed.
  int* destroyed;
  ~FrameGuard() { ++*destroyed; }
};

class Runner : public Component {
 public:
  std::vector<std::string> steps;
  int framesFreed = 0;
  int ticks = 0;
  RoutineId self;

  // The loop never ends, so the guard can only be destroyed together with the frame, from outside.
  // It counts into a member of this component, which must therefore still exist at that moment.
  Routine Ticker() {
    FrameGuard guard{&framesFreed};
    steps.push_back("begin");
    while (true) {
      co_await NextFrame();
      ++ticks;
    }
  }
  Routine Wait(float seconds) {
    co_await Seconds(seconds);
    steps.push_back("waited");
  }
  Routine WaitRealtime(float seconds) {
    co_await SecondsRealtime(seconds);
    steps.push_back("waited");
  }
  Routine Child() {
    steps.push_back("child begin");
    co_await NextFrame();
    steps.push_back("child end");
  }
  Routine Instant() {
    steps.push_back("instant");
    // Makes the function a coroutine although it never waits, so a parent awaiting it can go on
    // within the same pass.
    co_return;
  }
  Routine Parent() {
    steps.push_back("parent begin");
    co_await Child();
    steps.push_back("parent after child");
    co_await Instant();
    steps.push_back("parent end");
  }
  Routine StopsItself() {
    FrameGuard guard{&framesFreed};
    co_await NextFrame();
    steps.push_back("stopping");
    // The routine is running at this point, so its frame can't be freed yet. The stop takes hold
    // at the next wait, which is why the following line still runs.
    StopCoroutine(self);
    steps.push_back("still runs to its next wait");
    co_await NextFrame();
    steps.push_back("never");
  }
  // A predicate that owns what it reads: the promise must keep its own copy alive.
  Routine WaitUntilShared(std::shared_ptr<bool> flag) {
    auto isSet = [flag] { return *flag; };
    co_await Until(isSet);
    steps.push_back("until shared");
  }
  Routine WaitUntil(bool* flag) {
    co_await Until([flag] { return *flag; });
    steps.push_back("until");
    co_await While([flag] { return *flag; });
    steps.push_back("while");
  }
};

class RoutineTest : public SceneTest {
 protected:
  // The object is active from the start, which StartCoroutine needs.
  RoutineTest() {
    object = scene.CreateGameObject("R");
    runner = object->AddComponent<Runner>();
  }
  GameObject* object;
  Runner* runner;
};

TEST_F(RoutineTest, RunsToFirstAwaitAtOnceThenOncePerFrame) {
  runner->StartCoroutine(runner->Ticker());
  // The body has run up to its first wait inside the StartCoroutine call, before any frame.
  EXPECT_THAT(runner->steps, ElementsAre("begin"));
  EXPECT_EQ(runner->ticks, 0);
  Step(3);
  EXPECT_EQ(runner->ticks, 3);
}

TEST_F(RoutineTest, StartedDuringUpdateResumesNextFrame) {
  struct Starter : Component {
    Runner* runner = nullptr;
    bool started = false;
    void Update() override {
      // Routines are resumed after Update in a frame. One started during Update must sit out that
      // pass, or it would get its first tick in the frame that started it.
      if (!started) runner->StartCoroutine(runner->Ticker());
      started = true;
    }
  };
  object->AddComponent<Starter>()->runner = runner;
  Step();
  EXPECT_EQ(runner->ticks, 0);
  Step();
  EXPECT_EQ(runner->ticks, 1);
}

struct SecondsCase {
  float seconds;
  float frame;
  int framesUntilDone;
};

class SecondsTiming : public RoutineTest, public ::testing::WithParamInterface<SecondsCase> {};

TEST_P(SecondsTiming, ResumesOnTheFirstPassAtOrAfterTheTime) {
  const SecondsCase c = GetParam();
  runner->StartCoroutine(runner->Wait(c.seconds));
  int frames = 0;
  // The limit turns a routine that never resumes into a failed comparison instead of an endless
  // test.
  while (runner->steps.empty() && frames < 1000) {
    scene.Tick(c.frame);
    ++frames;
  }
  EXPECT_EQ(frames, c.framesUntilDone);
}

// A wait ends on the first frame that reaches it: 0.25 s in frames of 0.1 s takes three, at 0.3 s.
// In the last row a frame of 1 s counts as 1/3 s, so 2 s take six frames.
INSTANTIATE_TEST_SUITE_P(Table, SecondsTiming,
                         ::testing::Values(SecondsCase{0.0f, 0.1f, 1},   // at least one frame
                                           SecondsCase{0.3f, 0.1f, 3},   // float sums reach 0.3
                                           SecondsCase{0.25f, 0.1f, 3},
                                           SecondsCase{1.0f, 1.0f / 60.0f, 60},
                                           SecondsCase{2.0f, 1.0f, 6}));  // frames capped at 1/3 s

TEST_F(RoutineTest, SecondsFollowTimeScaleAndRealtimeDoesNot) {
  scene.time().timeScale = 0.5f;
  runner->StartCoroutine(runner->Wait(0.2f));
  // At half speed a frame of 0.05 s adds 0.025 s, so waiting 0.2 s takes eight frames. Seven are
  // not enough.
  Step(7, 0.05f);
  EXPECT_TRUE(runner->steps.empty());
  Step(1, 0.05f);
  EXPECT_THAT(runner->steps, ElementsAre("waited"));

  runner->steps.clear();
  scene.time().timeScale = 0.0f;
  runner->StartCoroutine(runner->WaitRealtime(0.2f));
  // With game time standing still, four frames of 0.05 s make up the 0.2 s of real time.
  Step(4, 0.05f);
  EXPECT_THAT(runner->steps, ElementsAre("waited"));
}

TEST_F(RoutineTest, UntilKeepsACapturedOwnerAlive) {
  auto flag = std::make_shared<bool>(false);
  runner->StartCoroutine(runner->WaitUntilShared(flag));
  Step(2);
  EXPECT_TRUE(runner->steps.empty());
  *flag = true;
  Step();
  EXPECT_THAT(runner->steps, ElementsAre("until shared"));
}

TEST_F(RoutineTest, UntilAndWhileAreCheckedOncePerFrame) {
  bool flag = true;  // already true: Until still waits for the next frame
  runner->StartCoroutine(runner->WaitUntil(&flag));
  EXPECT_TRUE(runner->steps.empty());
  Step();
  EXPECT_THAT(runner->steps, ElementsAre("until"));
  // The flag is still true, so While keeps waiting however many frames pass.
  Step(2);
  EXPECT_THAT(runner->steps, ElementsAre("until"));
  flag = false;
  Step();
  EXPECT_THAT(runner->steps, ElementsAre("until", "while"));
}

TEST_F(RoutineTest, NestedRoutineRunsAtOnceAndResumesParentInTheSamePass) {
  runner->StartCoroutine(runner->Parent());
  // Awaiting a child runs it at once to its own first wait, still inside StartCoroutine.
  EXPECT_THAT(runner->steps, ElementsAre("parent begin", "child begin"));
  // One frame finishes everything: the child ends, the parent resumes, the second child runs
  // through without waiting, and the parent ends.
  Step();
  EXPECT_THAT(runner->steps, ElementsAre("parent begin", "child begin", "child end", "parent after child",
                                         "instant", "parent end"));
}

TEST_F(RoutineTest, StoppingParentStopsNestedChild) {
  RoutineId id = runner->StartCoroutine(runner->Parent());
  // Only the parent's id is known here. The child it waits for has to go with it, or "child end"
  // would appear later.
  runner->StopCoroutine(id);
  Step(2);
  EXPECT_THAT(runner->steps, ElementsAre("parent begin", "child begin"));
}

TEST_F(RoutineTest, DeactivationStopsRoutinesButDisablingTheComponentDoesNot) {
  runner->StartCoroutine(runner->Ticker());
  runner->SetEnabled(false);
  Step(2);
  EXPECT_EQ(runner->ticks, 2);
  EXPECT_EQ(runner->framesFreed, 0);

  object->SetActive(false);
  // Freed inside SetActive, not at the end of the frame.
  EXPECT_EQ(runner->framesFreed, 1);
  object->SetActive(true);  // not resumed by reactivation
  Step(2);
  EXPECT_EQ(runner->ticks, 2);
}

// Counts into an int of the caller and not into the Runner, because the count is read after the
// Runner has been destroyed.
Routine Forever(int* freed) {
  FrameGuard guard{freed};
  while (true) co_await NextFrame();
}

TEST_F(RoutineTest, ParentDeactivationAndDestructionStopRoutines) {
  GameObject* parent = scene.CreateGameObject("Parent");
  object->transform().SetParent(&parent->transform());
  int freed = 0;
  runner->StartCoroutine(Forever(&freed));
  parent->SetActive(false);
  EXPECT_EQ(freed, 1);
  parent->SetActive(true);

  runner->StartCoroutine(Forever(&freed));
  scene.Destroy(parent);
  // Destroy only marks the object, so its routines live on until the end of the frame.
  EXPECT_EQ(freed, 1);
  Step();
  EXPECT_EQ(freed, 2);  // freed with its object, before the component (ASan checks the order)
}

TEST_F(RoutineTest, StartOnInactiveObjectDoesNothing) {
  object->SetActive(false);
  // Calling Ticker() makes the routine without running any of it, so "begin" is never noted. The
  // id that comes back tests false.
  EXPECT_FALSE(runner->StartCoroutine(runner->Ticker()));
  EXPECT_TRUE(runner->steps.empty());
}

TEST_F(RoutineTest, StopCoroutineFromInsideTheRoutineIsSafe) {
  // The id is stored only after the first part has run. The routine reads it after its first wait,
  // when it is already set.
  runner->self = runner->StartCoroutine(runner->StopsItself());
  Step(3);
  EXPECT_THAT(runner->steps, ElementsAre("stopping", "still runs to its next wait"));
  EXPECT_EQ(runner->framesFreed, 1);
}

TEST_F(RoutineTest, StopAllCoroutinesFreesEveryFrame) {
  runner->StartCoroutine(runner->Ticker());
  runner->StartCoroutine(runner->Ticker());
  Step();
  runner->StopAllCoroutines();
  EXPECT_EQ(runner->framesFreed, 2);
  Step();
  // One tick each from the frame before the stop, and none after it.
  EXPECT_EQ(runner->ticks, 2);
}

// ------------------------------------------------------------------------------------------
// Delayed calls by name

TEST_F(RoutineTest, InvokeCallsOnceAfterItsDelay) {
  int calls = 0;
  runner->Invoke("Ping", 0.05f, [&] { ++calls; });
  EXPECT_TRUE(runner->IsInvoking("Ping"));
  Step(2);  // 0.04 s
  EXPECT_EQ(calls, 0);
  // The third frame reaches 0.06 s, the first time past the delay of 0.05 s.
  Step();
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(runner->IsInvoking("Ping"));
  Step(5);
  EXPECT_EQ(calls, 1);
}

TEST_F(RoutineTest, InvokeRepeatingAndCancelByName) {
  int pings = 0, pongs = 0;
  runner->InvokeRepeating("Ping", 0.0f, 0.04f, [&] { ++pings; });
  runner->Invoke("Pong", 0.1f, [&] { ++pongs; });
  Step(5);  // 0.02 .. 0.10: pings at 0.00(first frame), 0.04, 0.08
  EXPECT_EQ(pings, 3);
  runner->CancelInvoke("Ping");
  EXPECT_FALSE(runner->IsInvoking("Ping"));
  // The single call was due at 0.1 s, reached in the fifth frame. Cancelling "Ping" leaves other
  // names alone.
  EXPECT_EQ(pongs, 1);
  Step(5);
  EXPECT_EQ(pings, 3);
  EXPECT_EQ(pongs, 1);
}

TEST_F(RoutineTest, InvokesStopOnDeactivationButNotOnDisable) {
  int calls = 0;
  runner->InvokeRepeating("Tick", 0.0f, 0.02f, [&] { ++calls; });
  runner->SetEnabled(false);
  Step(2);
  // A disabled component still gets its calls, one in each of the two frames.
  EXPECT_EQ(calls, 2);
  object->SetActive(false);
  // Deactivation drops the call for good; switching the object on again doesn't bring it back.
  EXPECT_FALSE(runner->IsInvoking("Tick"));
  object->SetActive(true);
  Step(2);
  EXPECT_EQ(calls, 2);
}

TEST_F(RoutineTest, CancelInvokeFromInsideTheCall) {
  int calls = 0;
  runner->InvokeRepeating("Tick", 0.0f, 0.02f, [&] {
    // Without a name it cancels all calls of the component, including the one that is running.
    // That call finishes, and the count stays at 2.
    if (++calls == 2) runner->CancelInvoke();
  });
  Step(5);
  EXPECT_EQ(calls, 2);
}

}  // namespace
}  // namespace engine::test
