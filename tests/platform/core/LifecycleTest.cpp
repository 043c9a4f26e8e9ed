/*
 * Checks when a scene calls a component's callbacks and when its objects really go away. Recorder
 * components write "name.Callback" lines into the fixture's log, Step runs frames, and Take or
 * Only picks out the lines to compare, so most checks are about exact order. Take also empties the
 * log, which is why it is often called with its result unused, to drop the lines of the setup.
 * Handles are used wherever an object may be gone, since they turn false while a plain pointer
 * would dangle.
 */
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include "CoreFixture.h"

namespace engine::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A tree: root (a1, a2) -> child (b) -> grandchild (c).
Template Tree(CallLog* log, bool active = true) {
  Template t;
  t.name = "Root";
  t.active = active;
  // The log pointer is copied into the lambda, because the build runs later, inside Instantiate,
  // when the parameters of Tree are gone.
  t.build = [log](GameObject& root) {
    root.AddComponent<Recorder>(log, "a1");
    root.AddComponent<Recorder>(log, "a2");
    GameObject* child = root.scene().CreateGameObject("Child", &root.transform());
    child->AddComponent<Recorder>(log, "b");
    GameObject* grandchild = root.scene().CreateGameObject("Grandchild", &child->transform());
    grandchild->AddComponent<Recorder>(log, "c");
  };
  return t;
}

TEST_F(SceneTest, InstantiateAwakesParentsBeforeChildrenAndComponentsInOrder) {
  GameObject* root = scene.Instantiate(Tree(&log));
  ASSERT_NE(root, nullptr);
  // Awake and OnEnable come as a pair for one component before the next component is touched;
  // there is no separate Awake pass over the whole tree.
  EXPECT_THAT(Take(), ElementsAre("a1.Awake", "a1.OnEnable", "a2.Awake", "a2.OnEnable", "b.Awake",
                                  "b.OnEnable", "c.Awake", "c.OnEnable"));
  // Start is not part of instantiation. It waits for the first frame after it.
  Step();
  EXPECT_THAT(Only("Start"), ElementsAre("a1.Start", "a2.Start", "b.Start", "c.Start"));
}

// Awake already sees the final place and parent of the new object.
class PlaceProbe : public Component {
 public:
  void Awake() override {
    seenPosition = transform().position();
    seenParent = transform().parent();
  }
  // Starts at a value that differs from the expected position, so a probe whose Awake never ran
  // fails the check.
  glm::vec3 seenPosition{-1.0f};
  Transform* seenParent = nullptr;
};

TEST_F(SceneTest, InstantiatePlacesAndParentsBeforeAwake) {
  GameObject* holder = scene.CreateGameObject("Holder");
  holder->transform().SetPosition({10.0f, 0.0f, 0.0f});
  Template t{"Probe", [](GameObject& root) { root.AddComponent<PlaceProbe>(); }, true};
  // The position passed in is a world position. With the holder at x = 10, a world x of 1 gives a
  // local x of 1 - 10 = -9.
  GameObject* o = scene.Instantiate(t, {1.0f, 2.0f, 3.0f}, glm::quat(1, 0, 0, 0), &holder->transform());
  auto* probe = o->GetComponent<PlaceProbe>();
  EXPECT_EQ(probe->seenParent, &holder->transform());
  EXPECT_FLOAT_EQ(probe->seenPosition.x, 1.0f);  // world position, not local
  EXPECT_FLOAT_EQ(o->transform().localPosition().x, -9.0f);
}

TEST_F(SceneTest, InactiveTemplateGetsNothingUntilActivated) {
  GameObject* root = scene.Instantiate(Tree(&log, false));
  // Frames alone must not wake an inactive tree, so a few go by before the log is read.
  Step(3);
  EXPECT_THAT(Take(), IsEmpty());
  EXPECT_FALSE(root->activeInHierarchy());
  root->SetActive(true);
  EXPECT_THAT(Take(), ElementsAre("a1.Awake", "a1.OnEnable", "a2.Awake", "a2.OnEnable", "b.Awake",
                                  "b.OnEnable", "c.Awake", "c.OnEnable"));
  Step();
  // Each phase runs over the whole tree before the next begins, and all Starts come before the
  // first FixedUpdate. The default step is 0.02 s, as long as one fixed step, so FixedUpdate shows
  // up once.
  EXPECT_THAT(Take(), ElementsAre("a1.Start", "a2.Start", "b.Start", "c.Start", "a1.FixedUpdate",
                                  "a2.FixedUpdate", "b.FixedUpdate", "c.FixedUpdate", "a1.Update",
                                  "a2.Update", "b.Update", "c.Update", "a1.LateUpdate",
                                  "a2.LateUpdate", "b.LateUpdate", "c.LateUpdate"));
}

TEST_F(SceneTest, ActivationCascadesOnlyToChildrenThatAreThemselvesActive) {
  GameObject* parent = scene.CreateGameObject("P");
  parent->AddComponent<Recorder>(&log, "p");
  GameObject* on = scene.CreateGameObject("On", &parent->transform());
  on->AddComponent<Recorder>(&log, "on");
  GameObject* off = scene.CreateGameObject("Off", &parent->transform());
  // Switched off before it gets its component, so "off" has not had Awake when the parent is
  // toggled. Added to an active object, the Recorder would have been awoken at once.
  off->SetActive(false);
  off->AddComponent<Recorder>(&log, "off");
  Take();

  parent->SetActive(false);
  // "off" is missing here because it was already inactive on its own account.
  EXPECT_THAT(Take(), ElementsAre("p.OnDisable", "on.OnDisable"));
  // The child keeps its own flag and is inactive only through its parent. That flag is what brings
  // it back when the parent returns.
  EXPECT_TRUE(on->activeSelf());
  EXPECT_FALSE(on->activeInHierarchy());

  off->SetActive(true);  // parent still inactive: nothing yet
  EXPECT_THAT(Take(), IsEmpty());
  EXPECT_FALSE(off->activeInHierarchy());

  parent->SetActive(true);
  // The same cascade gives different callbacks: "p" and "on" were awoken earlier and get OnEnable
  // alone, while "off" is reached for the first time and gets Awake first.
  EXPECT_THAT(Take(), ElementsAre("p.OnEnable", "on.OnEnable", "off.Awake", "off.OnEnable"));
}

TEST_F(SceneTest, StartRunsBeforeFirstUpdateAndComponentsCreatedInUpdateStartNextFrame) {
  struct Spawner : Component {
    CallLog* log = nullptr;
    bool done = false;
    void Update() override {
      if (done) return;
      done = true;
      // Awake and OnEnable run inside this AddComponent call, in the middle of the Update phase.
      // The new component gets neither Start nor Update in the running frame, even though that
      // phase is not over.
      scene().CreateGameObject("Late")->AddComponent<Recorder>(log, "late");
    }
  };
  GameObject* o = scene.CreateGameObject("Spawner");
  o->AddComponent<Spawner>()->log = &log;
  Step();
  EXPECT_THAT(Take(), ElementsAre("late.Awake", "late.OnEnable"));
  Step();
  EXPECT_THAT(Take(), ElementsAre("late.Start", "late.FixedUpdate", "late.Update", "late.LateUpdate"));
}

TEST_F(SceneTest, DisabledComponentIsAwokenButNotEnabledOrStarted) {
  GameObject* o = scene.CreateGameObject("O");
  // The object is made inactive first so that the component can be disabled before its Awake. On
  // an active object, AddComponent would already have called OnEnable.
  o->SetActive(false);
  auto* r = o->AddComponent<Recorder>(&log, "r");
  r->SetEnabled(false);
  o->SetActive(true);
  Step();
  // Awake depends on the object being active, while OnEnable and Start also need the component
  // itself to be enabled.
  EXPECT_THAT(Take(), ElementsAre("r.Awake"));
  r->SetEnabled(true);
  EXPECT_THAT(Take(), ElementsAre("r.OnEnable"));
  Step();
  EXPECT_THAT(Only("Start"), ElementsAre("r.Start"));
  Take();
  r->SetEnabled(false);
  Step();
  EXPECT_THAT(Take(), ElementsAre("r.OnDisable"));
  r->SetEnabled(true);
  Step();
  EXPECT_THAT(Take(), ElementsAre("r.OnEnable", "r.FixedUpdate", "r.Update", "r.LateUpdate"));  // Start once
}

TEST_F(SceneTest, ReparentingUnderAnInactiveObjectDisables) {
  GameObject* hidden = scene.CreateGameObject("Hidden");
  hidden->SetActive(false);
  GameObject* o = scene.CreateGameObject("O");
  o->AddComponent<Recorder>(&log, "o");
  Take();
  o->transform().SetParent(&hidden->transform());
  // The object's own active flag was not touched. Moving it under an inactive parent is enough to
  // disable it, at once and not at the end of the frame.
  EXPECT_THAT(Take(), ElementsAre("o.OnDisable"));
  o->transform().SetParent(nullptr);
  EXPECT_THAT(Take(), ElementsAre("o.OnEnable"));
  // Detached again, "O" is a root beside "Hidden".
  EXPECT_EQ(scene.RootObjects().size(), 2u);
}

// ------------------------------------------------------------------------------------------
// Destruction

class DestroyCounter : public SceneSystem {
 public:
  void OnObjectDestroyed(GameObject& o) override { names.push_back(o.name); }
  std::vector<std::string> names;
};

TEST_F(SceneTest, DestroyTakesEffectAtEndOfFrameAndObjectAnswersUntilThen) {
  auto* system = scene.AddSystem<DestroyCounter>();
  GameObject* root = scene.Instantiate(Tree(&log));
  Handle<GameObject> rootHandle(root);
  // Taken before the destruction, because the child can't be reached through the root afterwards.
  Handle<GameObject> childHandle(&root->transform().GetChild(0)->gameObject());
  Handle<Recorder> recorder(root->GetComponent<Recorder>());
  Step();
  Take();

  struct Killer : Component {
    Handle<GameObject> target;
    bool answered = false;
    void Update() override {
      if (!target) return;
      scene().Destroy(target.Get());
      scene().Destroy(target.Get());  // twice is harmless
      // Read after both Destroy calls but still inside Update: the handle is valid, the object
      // reports that it is being destroyed, and its components can still be found.
      answered = target && target->IsDestroying() && target->GetComponent<Recorder>() != nullptr;
      // Without the reset the next Update would go by whether the handle is still valid; with it
      // the kill happens once.
      target.Reset();
    }
  };
  auto* killer = scene.CreateGameObject("Killer")->AddComponent<Killer>();
  killer->target = rootHandle;
  Step();
  EXPECT_TRUE(killer->answered);
  EXPECT_FALSE(rootHandle);
  EXPECT_FALSE(childHandle);
  EXPECT_FALSE(recorder);
  // The tree still ran its frame, then went: OnDisable for all, then OnDestroy for all.
  EXPECT_THAT(Only("OnDisable"), ElementsAre("a1.OnDisable", "a2.OnDisable", "b.OnDisable", "c.OnDisable"));
  EXPECT_THAT(Only("OnDestroy"), ElementsAre("a1.OnDestroy", "a2.OnDestroy", "b.OnDestroy", "c.OnDestroy"));
  // The last line of the log belongs to the deepest object, so no frame callback came after the
  // destruction.
  EXPECT_EQ(log.back(), "c.OnDestroy");
  // The system hears of each object once, parents before children, although Destroy was called
  // twice on the root.
  EXPECT_THAT(system->names, ElementsAre("Root", "Child", "Grandchild"));
  // What remains is the killer's own object.
  EXPECT_EQ(scene.RootObjects().size(), 1u);
}

TEST_F(SceneTest, DestroyFromOnDestroyGoesInTheSamePass) {
  // Asks for another destruction while the end-of-frame pass is already running.
  struct Chain : Recorder {
    using Recorder::Recorder;
    GameObject* next = nullptr;
    void OnDestroy() override {
      Recorder::OnDestroy();
      // "B" was not marked when the pass began. It must still go in this pass and not wait a
      // frame, so one Step is enough for both.
      if (next) scene().Destroy(next);
    }
  };
  GameObject* a = scene.CreateGameObject("A");
  GameObject* b = scene.CreateGameObject("B");
  a->AddComponent<Chain>(&log, "a")->next = b;
  b->AddComponent<Recorder>(&log, "b");
  Handle<GameObject> hb(b);
  scene.Destroy(a);
  Step();
  EXPECT_FALSE(hb);
  EXPECT_THAT(Only("OnDestroy"), ElementsAre("a.OnDestroy", "b.OnDestroy"));
}

TEST_F(SceneTest, DelayedDestroyWaitsForItsTime) {
  GameObject* o = scene.CreateGameObject("O");
  Handle<GameObject> h(o);
  scene.Destroy(o, 0.1f);
  // The delay of 0.1 s takes five frames of 0.02 s. After four the object is not even marked, so
  // IsDestroying is still false.
  Step(4);  // 0.08 s
  EXPECT_TRUE(h);
  EXPECT_FALSE(o->IsDestroying());
  Step();
  EXPECT_FALSE(h);
}

TEST_F(SceneTest, DestroyedComponentGetsDisableAndDestroyAtEndOfFrame) {
  GameObject* o = scene.CreateGameObject("O");
  auto* r = o->AddComponent<Recorder>(&log, "r");
  Handle<Recorder> h(r);
  Step();
  Take();
  scene.Destroy(r);
  EXPECT_TRUE(h);
  // Destroy on a component calls nothing by itself. The component runs one more full frame, then
  // gets OnDisable and OnDestroy, while its object stays.
  EXPECT_THAT(log, IsEmpty());
  Step();
  EXPECT_FALSE(h);
  EXPECT_EQ(o->GetComponent<Recorder>(), nullptr);
  EXPECT_THAT(Take(), ElementsAre("r.FixedUpdate", "r.Update", "r.LateUpdate", "r.OnDisable", "r.OnDestroy"));
}

TEST_F(SceneTest, SceneTeardownDestroysOnlyWhatWasAwoken) {
  // Lives outside the inner block, because the callbacks write to it while the other scene is
  // being torn down at the closing brace.
  CallLog teardown;
  {
    Scene other;
    GameObject* on = other.CreateGameObject("On");
    on->AddComponent<Recorder>(&teardown, "on");
    GameObject* off = other.CreateGameObject("Off", &on->transform());
    // Deactivated before the component is added, so "off" is never awoken and must get neither
    // OnDisable nor OnDestroy.
    off->SetActive(false);
    off->AddComponent<Recorder>(&teardown, "off");
    // Drops the Awake and OnEnable lines of "on", leaving just what the teardown adds.
    teardown.clear();
  }
  EXPECT_THAT(teardown, ElementsAre("on.OnDisable", "on.OnDestroy"));
}

TEST_F(SceneTest, DestroyingAParentAndItsChildInOneFrameDestroysEachOnce) {
  GameObject* root = scene.Instantiate(Tree(&log));
  GameObject* child = &root->transform().GetChild(0)->gameObject();
  Take();
  // The child is marked first and then again through its parent. "b" and "c" must still appear
  // once, and in parents-first order, not in the order of the calls.
  scene.Destroy(child);
  scene.Destroy(root);
  Step();
  EXPECT_THAT(Only("OnDestroy"), ElementsAre("a1.OnDestroy", "a2.OnDestroy", "b.OnDestroy", "c.OnDestroy"));
  EXPECT_TRUE(scene.RootObjects().empty());
}

// OnDestroy that reads another object through a plain pointer: every object of the batch is still
// in memory while the callbacks run (ASan would see it otherwise).
class Peer : public Recorder {
 public:
  using Recorder::Recorder;
  GameObject* other = nullptr;
  // Points to a string outside the scene, since the components are gone by the time it is read.
  std::string* seen = nullptr;
  void OnDestroy() override {
    Recorder::OnDestroy();
    if (other) *seen += other->name;
  }
};

TEST_F(SceneTest, ObjectsDestroyedTogetherAreAllAliveDuringTheirCallbacks) {
  std::string seen;
  CallLog teardown;
  {
    Scene other;
    GameObject* a = other.CreateGameObject("A");
    GameObject* b = other.CreateGameObject("B");
    auto* pa = a->AddComponent<Peer>(&teardown, "a");
    auto* pb = b->AddComponent<Peer>(&teardown, "b");
    pa->other = b;
    pb->other = a;
    pa->seen = pb->seen = &seen;
  }
  // "a" goes first and appends the name of "B", then "b" appends "A". The second read is the
  // telling one: object "A" has had its callbacks by then and its name must still be readable.
  EXPECT_EQ(seen, "BA");
  EXPECT_THAT(teardown, ElementsAre("a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable", "a.OnDisable",
                                    "b.OnDisable", "a.OnDestroy", "b.OnDestroy"));
}

TEST_F(SceneTest, AwakeThatDeactivatesItsObjectStopsTheCascade) {
  struct Hider : Recorder {
    using Recorder::Recorder;
    void Awake() override {
      Recorder::Awake();
      // Runs in the middle of the activation that called this Awake. The cascade has to notice it:
      // the component gets no OnEnable, and neither its sibling nor the child is awoken.
      gameObject().SetActive(false);
    }
  };
  Template t{"Root", [this](GameObject& root) {
               root.AddComponent<Hider>(&log, "hider");
               root.AddComponent<Recorder>(&log, "next");
               root.scene().CreateGameObject("Child", &root.transform())->AddComponent<Recorder>(&log, "child");
             }};
  GameObject* root = scene.Instantiate(t);
  EXPECT_FALSE(root->activeSelf());
  EXPECT_THAT(Take(), ElementsAre("hider.Awake"));
  root->SetActive(true);  // Awake only once; the rest now follows
  EXPECT_THAT(Take(), ElementsAre("hider.OnEnable", "next.Awake", "next.OnEnable", "child.Awake", "child.OnEnable"));
}

TEST_F(SceneTest, AddComponentOnActiveObjectAwakesAtOnce) {
  GameObject* o = scene.CreateGameObject("O");
  o->AddComponent<Recorder>(&log, "r");
  EXPECT_THAT(Take(), ElementsAre("r.Awake", "r.OnEnable"));
}

// ------------------------------------------------------------------------------------------
// Lookups

class Manager : public Component {};

TEST_F(SceneTest, FindInstanceCachesAndSearchesAgainWhenGone) {
  Handle<Manager> cache;
  // An empty result is not remembered as final: the next call searches again and finds the manager
  // made in between.
  EXPECT_EQ(FindInstance(cache), nullptr);
  GameObject* first = scene.CreateGameObject("M1");
  auto* m1 = first->AddComponent<Manager>();
  EXPECT_EQ(FindInstance(cache), m1);
  auto* m2 = scene.CreateGameObject("M2")->AddComponent<Manager>();
  EXPECT_EQ(FindInstance(cache), m1);  // cached
  scene.Destroy(first);
  Step();
  // The destroyed manager empties the cached handle, which triggers a new search that finds the
  // second one.
  EXPECT_EQ(FindInstance(cache), m2);
}

TEST_F(SceneTest, FindSeesOnlyActiveObjects) {
  GameObject* p = scene.CreateGameObject("P");
  GameObject* c = scene.CreateGameObject("C", &p->transform());
  c->tag = "Player";
  EXPECT_EQ(scene.Find("C"), c);
  // A slash walks from parent to child; a bare name also finds an object that is not a root.
  EXPECT_EQ(scene.Find("P/C"), c);
  EXPECT_EQ(scene.FindWithTag("Player"), c);
  // "C" stays active itself, but lookups go by the state in the hierarchy, so hiding the parent
  // hides it as well.
  p->SetActive(false);
  EXPECT_EQ(scene.Find("C"), nullptr);
  EXPECT_EQ(scene.FindWithTag("Player"), nullptr);
  EXPECT_EQ(p->GetComponentInChildren<Component>(), nullptr);
  c->AddComponent<Manager>();
  // Passing true includes inactive objects, here and in FindObjectOfType below.
  EXPECT_NE(p->GetComponentInChildren<Manager>(true), nullptr);
  EXPECT_EQ(scene.FindObjectOfType<Manager>(false), nullptr);
  EXPECT_NE(scene.FindObjectOfType<Manager>(true), nullptr);
}

}  // namespace
}  // namespace engine::test
