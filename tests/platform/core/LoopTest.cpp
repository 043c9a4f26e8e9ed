/*
 * Checks the frame loop: how frame time turns into fixed steps, in which order the phases run, and
 * that steady play leaves the heap alone. Most tests put small counting components into the
 * fixture's scene, tick it with chosen frame lengths and compare the counts. The allocation tests
 * first run some frames, so that routines and queues reach their working size, and measure only
 * after that. Static Time reads whichever scene is active, so its results depend on which scenes
 * exist at that moment.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "common/AllocationCounter.h"
#include "CoreFixture.h"
#include "platform/core/Time.h"

namespace engine::test {
namespace {

using ::testing::ElementsAre;

// Keeps what Time::deltaTime() returns in each of the two callbacks, since the value depends on
// the phase that asks.
struct FixedCounter : Component {
  int steps = 0;
  float seenDelta = 0.0f;
  float seenFrameDelta = 0.0f;
  void FixedUpdate() override {
    ++steps;
    seenDelta = Time::deltaTime();
  }
  void Update() override { seenFrameDelta = Time::deltaTime(); }
};

// Frame lengths go in; the number of fixed steps in each frame and the time left over after the
// last one are expected out.
struct FixedCase {
  std::vector<float> frames;
  std::vector<int> stepsPerFrame;
  double remainder;
};

class FixedSteps : public SceneTest, public ::testing::WithParamInterface<FixedCase> {};

TEST_P(FixedSteps, AccumulateScaledTimeInStepsOfTwentyMilliseconds) {
  const FixedCase& c = GetParam();
  auto* counter = scene.CreateGameObject("C")->AddComponent<FixedCounter>();
  std::vector<int> perFrame;
  for (float f : c.frames) {
    int before = counter->steps;
    scene.Tick(f);
    // The counter runs on over all frames, so the steps of one frame are the difference.
    perFrame.push_back(counter->steps - before);
  }
  EXPECT_EQ(perFrame, c.stepsPerFrame);
  // Time that doesn't fill a step is carried over. For three frames of 0.016: 0.016 gives no step,
  // 0.032 gives one and leaves 0.012, 0.028 gives one and leaves 0.008.
  EXPECT_NEAR(scene.time().fixedAccumulator, c.remainder, 1e-5);
}

// The capped frame of 1 s counts as 1/3 s, which holds 16 steps (0.32 s). In the last row a zero
// and a negative frame add nothing, so time can't run backwards.
INSTANTIATE_TEST_SUITE_P(
    Table, FixedSteps,
    ::testing::Values(FixedCase{{0.016f, 0.016f, 0.016f}, {0, 1, 1}, 0.008},
                      FixedCase{{0.02f, 0.02f, 0.02f}, {1, 1, 1}, 0.0},
                      FixedCase{{0.05f}, {2}, 0.01},
                      FixedCase{{1.0f}, {16}, 1.0 / 3.0 - 0.32},  // capped at 1/3 s
                      FixedCase{{0.0f, -1.0f}, {0, 0}, 0.0}));

TEST_F(SceneTest, DeltaTimeInsideFixedUpdateIsTheFixedStep) {
  auto* counter = scene.CreateGameObject("C")->AddComponent<FixedCounter>();
  // A frame of 0.05 s holds two fixed steps. The delta reads 0.02 inside them and must be back at
  // 0.05 when Update runs.
  Step(1, 0.05f);
  EXPECT_FLOAT_EQ(counter->seenDelta, 0.02f);
  EXPECT_FLOAT_EQ(counter->seenFrameDelta, 0.05f);
}

TEST_F(SceneTest, TimeScaleScalesTimeAndFixedSteps) {
  auto* counter = scene.CreateGameObject("C")->AddComponent<FixedCounter>();
  scene.time().timeScale = 0.0f;
  Step(5);
  EXPECT_EQ(counter->steps, 0);
  EXPECT_DOUBLE_EQ(scene.time().time, 0.0);
  // Unscaled time goes on while the game stands still: 5 frames of 0.02 s make 0.1 s.
  EXPECT_NEAR(scene.time().unscaledTime, 0.1, 1e-6);
  scene.time().timeScale = 2.0f;
  Step(1);
  // One frame of 0.02 s at double speed is 0.04 s of game time, which makes two fixed steps.
  EXPECT_EQ(counter->steps, 2);
  // Paused frames count too: 5 + 1.
  EXPECT_EQ(scene.time().frameCount, 6);
}

// Every hook of a frame, in the order the frame calls them.
class OrderSystem : public SceneSystem {
 public:
  explicit OrderSystem(CallLog* log) : log_(log) {}
  void OnInput(Scene&) override { log_->push_back("input"); }
  void OnFixedStep(Scene&, float) override { log_->push_back("physics"); }
  void OnTweens(Scene&, float, float) override { log_->push_back("tweens"); }
  void OnVisibility(Scene&) override { log_->push_back("visibility"); }
  void OnDraw(Scene&) override { log_->push_back("draw"); }
  void OnObjectDestroyed(GameObject&) override { log_->push_back("destroyed"); }

 private:
  CallLog* log_;
};

class OrderProbe : public Recorder {
 public:
  using Recorder::Recorder;
  // The routine and the repeating call begin in Start, so both are already running when the frame
  // under test begins.
  void Start() override {
    Recorder::Start();
    StartCoroutine(Loop());
    InvokeRepeating("Call", 0.0f, 0.01f, [this] { Note("Invoke"); });
  }
  Routine Loop() {
    while (true) {
      co_await NextFrame();
      Note("Routine");
    }
  }
};

TEST_F(SceneTest, FrameRunsItsPhasesInOrder) {
  scene.AddSystem<OrderSystem>(&log);
  GameObject* o = scene.CreateGameObject("O");
  o->AddComponent<OrderProbe>(&log, "c");
  Step();
  // Throws away the first frame with its Awake and Start lines, leaving one steady frame to
  // compare.
  Take();
  // Marked before the frame, so that the same frame also shows where destruction falls: after
  // drawing.
  scene.Destroy(o);
  Step(1, 0.04f);
  // A frame of 0.04 s has two fixed steps, and physics follows the components in each of them. The
  // repeating call has an interval of 0.01 s yet appears once: it fires at most once a frame.
  EXPECT_THAT(Take(), ElementsAre("input", "c.FixedUpdate", "physics", "c.FixedUpdate", "physics", "c.Update",
                                  "c.Routine", "c.Invoke", "tweens", "c.LateUpdate", "visibility", "draw",
                                  "c.OnDisable", "c.OnDestroy", "destroyed"));
}

// Steady play must not allocate per frame: waiting routines, repeating calls, updates.
TEST_F(SceneTest, SteadyFrameDoesNotAllocate) {
  struct Busy : Component {
    int n = 0;
    void Start() override {
      StartCoroutine(Frames());
      StartCoroutine(Timed());
      InvokeRepeating("Tick", 0.0f, 0.02f, [this] { ++n; });
    }
    Routine Frames() {
      while (true) co_await NextFrame();
    }
    Routine Timed() {
      while (true) co_await Seconds(0.05f);
    }
    void Update() override { ++n; }
  };
  for (int i = 0; i < 20; ++i) scene.CreateGameObject("B")->AddComponent<Busy>();
  // Start, the routines' own frames and the first growth of the lists happen here, outside the
  // measured part.
  Step(3);
  long before = AllocationCount();
  // Thirty frames of 0.02 s are 0.6 s, so the routine waiting 0.05 s also resumes and waits again
  // several times while being measured.
  Step(30);
  EXPECT_EQ(AllocationCount() - before, 0);
}

// Showing a pooled object whose components have not started yet (a panel, a module) queues their
// Start and visits its children; once the queue has room, doing it again touches no heap.
TEST_F(SceneTest, ActivatingPooledObjectsDoesNotAllocate) {
  struct Counted : Component {
    int starts = 0;
    void Start() override { ++starts; }
  };
  std::vector<GameObject*> pooled;
  std::vector<Counted*> counted;
  for (int i = 0; i < 12; ++i) {
    GameObject* object = scene.CreateGameObject("Pooled");
    counted.push_back(object->AddComponent<Counted>());
    for (int child = 0; child < 3; ++child) {
      GameObject* part = scene.CreateGameObject("Part", &object->transform());
      counted.push_back(part->AddComponent<Counted>());
    }
    // Each component has been awoken by now but not started. Hiding the object before any frame
    // has run leaves its Start still to come.
    object->SetActive(false);
    pooled.push_back(object);
  }
  Step(1);
  pooled[0]->SetActive(true);  // the first shown may still grow the queue
  Step(1);
  const long before = AllocationCount();
  for (std::size_t i = 1; i < pooled.size(); ++i) {
    pooled[i]->SetActive(true);
    // The frame is inside the measured part, so running the queued Starts must not allocate
    // either.
    Step(1);
  }
  EXPECT_EQ(AllocationCount() - before, 0);
  // Checks that the frames did real work: 12 objects with 3 parts each make 48 components, and
  // each started exactly once.
  for (const Counted* c : counted) EXPECT_EQ(c->starts, 1);
}

TEST_F(SceneTest, StaticTimeReadsTheActiveScene) {
  Step(3);
  EXPECT_EQ(Time::frameCount(), 3);
  EXPECT_NEAR(Time::time(), 0.06f, 1e-6);
  // Writes through to the active scene, not to a setting of its own.
  Time::SetTimeScale(0.5f);
  EXPECT_FLOAT_EQ(scene.time().timeScale, 0.5f);
  {
    Scene newer;  // the newest scene becomes active, and the older one again when it goes
    EXPECT_EQ(Scene::Active(), &newer);
    // A new scene has its own clock, starting at frame 0.
    EXPECT_EQ(Time::frameCount(), 0);
  }
  EXPECT_EQ(Scene::Active(), &scene);
}

}  // namespace
}  // namespace engine::test
