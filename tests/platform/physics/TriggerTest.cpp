// Trigger enter and exit: who hears them, when, and what ends them.
#include <algorithm>
#include <functional>
#include <map>

#include <gmock/gmock.h>

#include "platform/physics/PhysicsFixture.h"

namespace engine::test {
namespace {

using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;
using ::testing::UnorderedElementsAreArray;

TEST(PhysicsTrigger, KinematicBodyPassesThroughStaticTriggerWithOneEnterAndOneExit) {
  // A circle of radius 0.25 through a unit box: they touch while the centre is within 0.76
  // (0.75 plus Box2D's polygon skin of 0.01). Small steps end the touch inside the broad phase's
  // margin, so the shape test has to see it; big ones leave the margin at once.
  struct Case {
    float start, stride;
    int enterStep, exitStep;
  };
  const std::vector<Case> cases = {{-2.0f, 0.5f, 3, 6}, {-2.005f, 0.02f, 63, 139}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "stride " << c.stride);
    World w;
    GameObject* gate = w.Make("Gate", {0.0f, 0.0f});
    w.Box(gate, {1.0f, 1.0f}, true);
    GameObject* worm = w.Make("Worm", {c.start, 0.0f});
    worm->AddComponent<Rigidbody2D>();
    w.Circle(worm, 0.25f, false);
    std::map<int, ContactLog> heard;
    for (int step = 0; c.start + c.stride * static_cast<float>(step) < 2.0f; ++step) {
      World::MoveTo(worm, {c.start + c.stride * static_cast<float>(step), 0.0f});
      w.Step();
      if (!w.log.empty()) heard[step] = w.Take();
    }
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_THAT(heard[c.enterStep], UnorderedElementsAre("Gate:enter:Worm", "Worm:enter:Gate"));
    EXPECT_THAT(heard[c.exitStep], UnorderedElementsAre("Gate:exit:Worm", "Worm:exit:Gate"));
  }
}

TEST_F(PhysicsTest, FixedStepOfTheSceneMovesThenStepsThenCallsBack) {
  // A mover that walks in FixedUpdate, as the worm does; its contact must arrive in the same frame.
  struct Walker : Component {
    void FixedUpdate() override { transform().Translate(glm::vec3(0.5f, 0.0f, 0.0f), true); }
  };
  GameObject* gate = Make("Gate", {1.0f, 0.0f});
  Box(gate, {0.5f, 0.5f}, true);
  GameObject* worm = Make("Worm", {0.0f, 0.0f});
  worm->AddComponent<Rigidbody2D>();
  worm->AddComponent<Walker>();
  Circle(worm, 0.1f, true);

  scene.Tick(STEP);  // the worm walks to x = 0.5: not yet there
  EXPECT_THAT(Take(), IsEmpty());
  scene.Tick(STEP);  // x = 1.0
  EXPECT_THAT(Take(), UnorderedElementsAre("Gate:enter:Worm", "Worm:enter:Gate"));
  EXPECT_FLOAT_EQ(worm->GetComponent<Rigidbody2D>()->velocity().x, 0.5f / STEP);
}

TEST_F(PhysicsTest, EnterReachesTheColliderObjectAndTheBodyObjectOnce) {
  GameObject* worm = Make("Worm", {0.0f, 0.0f});
  worm->AddComponent<Rigidbody2D>();
  Circle(worm, 0.3f, true);  // on the body's own object: its object hears once, not twice
  GameObject* bone = Make("Bone", {0.5f, 0.0f}, worm);
  Box(bone, {0.4f, 0.9f}, true);
  GameObject* leaf = Make("Leaf", {0.65f, 0.0f});
  Box(leaf, {0.1f, 0.1f}, true);

  Step();
  // The leaf overlaps only the bone; the worm hears it through its body.
  EXPECT_THAT(Take(), UnorderedElementsAre("Bone:enter:Leaf", "Worm:enter:Leaf", "Leaf:enter:Bone"));

  MoveTo(leaf, {0.0f, 0.0f});  // now inside the head circle only
  Step();
  EXPECT_THAT(Take(), UnorderedElementsAre("Bone:exit:Leaf", "Worm:exit:Leaf", "Leaf:exit:Bone",
                                           "Worm:enter:Leaf", "Leaf:enter:Worm"));
  Step(3);
  EXPECT_THAT(Take(), IsEmpty());
}

TEST(PhysicsPairs, FollowTheUsualTwoDimensionalContract) {
  struct Side {
    bool trigger;
    bool body;
  };
  struct Case {
    const char* name;
    Side a, b;
    bool sameBody;
    ContactLog expected;
  };
  const std::vector<Case> cases = {
      {"static trigger, static solid", {true, false}, {false, false}, false, {}},
      {"static triggers", {true, false}, {true, false}, false, {}},
      {"body solid in static trigger", {false, true}, {true, false}, false, {"A:enter:B", "B:enter:A"}},
      {"body trigger in static trigger", {true, true}, {true, false}, false, {"A:enter:B", "B:enter:A"}},
      {"static solid in body trigger", {false, false}, {true, true}, false, {"A:enter:B", "B:enter:A"}},
      {"triggers on two bodies", {true, true}, {true, true}, false, {"A:enter:B", "B:enter:A"}},
      {"body solid on static solid", {false, true}, {false, false}, false, {"A:hit:B", "B:hit:A"}},
      {"solids on two bodies", {false, true}, {false, true}, false, {"A:hit:B", "B:hit:A"}},
      {"two colliders of one body", {false, true}, {true, false}, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World w;
    GameObject* a = w.Make("A", {0.0f, 0.0f});
    GameObject* b = w.Make("B", {0.3f, 0.0f}, c.sameBody ? a : nullptr);
    if (c.a.body) a->AddComponent<Rigidbody2D>();
    if (c.b.body) b->AddComponent<Rigidbody2D>();
    w.Box(a, {1.0f, 1.0f}, c.a.trigger);
    w.Box(b, {1.0f, 1.0f}, c.b.trigger);
    w.Step(2);
    EXPECT_THAT(w.Take(), UnorderedElementsAreArray(c.expected));
  }
}

// The worm's bone, under the worm's body, sits inside a static trigger; then it goes away.
struct BoneInGate : World {
  BoneInGate() {
    gate = Make("Gate", {0.0f, 0.0f});
    gateBox = Box(gate, {2.0f, 2.0f}, true);
    worm = Make("Worm", {0.0f, 0.0f});
    body = worm->AddComponent<Rigidbody2D>();
    bone = Make("Bone", {0.2f, 0.0f}, worm);
    boneBox = Box(bone, {0.5f, 0.5f}, true);
    Step();
  }
  GameObject* gate;
  BoxCollider2D* gateBox;
  GameObject* worm;
  Rigidbody2D* body;
  GameObject* bone;
  BoxCollider2D* boneBox;
};

TEST(PhysicsLeaving, ColliderThatStopsTakingPartProducesItsExitOnce) {
  const ContactLog everyone = {"Gate:exit:Bone", "Bone:exit:Gate", "Worm:exit:Gate"};
  struct Case {
    const char* name;
    std::function<void(BoneInGate&)> act;
    ContactLog expected;
  };
  const std::vector<Case> cases = {
      {"collider disabled", [](BoneInGate& w) { w.boneBox->SetEnabled(false); }, everyone},
      {"object deactivated", [](BoneInGate& w) { w.bone->SetActive(false); }, everyone},
      {"parent deactivated", [](BoneInGate& w) { w.worm->SetActive(false); }, everyone},
      {"trigger disabled", [](BoneInGate& w) { w.gateBox->SetEnabled(false); }, everyone},
      {"body disabled: static meets static", [](BoneInGate& w) { w.body->SetEnabled(false); }, everyone},
      {"moved to a static parent", [](BoneInGate& w) { w.bone->transform().SetParent(nullptr); }, everyone},
      {"collider destroyed", [](BoneInGate& w) { w.scene.Destroy(w.boneBox); }, everyone},
      // Objects on their way out hear nothing more; the others still get their exits.
      {"object destroyed", [](BoneInGate& w) { w.scene.Destroy(w.bone); },
       {"Gate:exit:Bone", "Worm:exit:Gate"}},
      {"parent destroyed", [](BoneInGate& w) { w.scene.Destroy(w.worm); }, {"Gate:exit:Bone"}},
      {"trigger destroyed", [](BoneInGate& w) { w.scene.Destroy(w.gate); },
       {"Bone:exit:Gate", "Worm:exit:Gate"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BoneInGate w;
    ASSERT_THAT(w.Take(), UnorderedElementsAre("Gate:enter:Bone", "Bone:enter:Gate", "Worm:enter:Gate"));
    c.act(w);
    for (int frame = 0; frame < 3; ++frame) w.scene.Tick(World::STEP);
    EXPECT_THAT(w.Take(), UnorderedElementsAreArray(c.expected));
  }
}

TEST(PhysicsLeaving, BoneHandedToAnotherBodyLeavesAndEntersAgain) {
  // A cut-off piece with a body of its own takes the bone: the worm hears the exit, the piece
  // the new enter.
  BoneInGate w;
  w.Take();
  GameObject* piece = w.Make("Piece", {0.0f, 0.0f});
  piece->AddComponent<Rigidbody2D>();
  w.bone->transform().SetParent(&piece->transform());
  w.Step();
  const ContactLog heard = w.Take();
  ASSERT_EQ(heard.size(), 6u);
  EXPECT_THAT(ContactLog(heard.begin(), heard.begin() + 3),
              UnorderedElementsAre("Gate:exit:Bone", "Bone:exit:Gate", "Worm:exit:Gate"));
  EXPECT_THAT(ContactLog(heard.begin() + 3, heard.end()),
              UnorderedElementsAre("Gate:enter:Bone", "Bone:enter:Gate", "Piece:enter:Gate"));
}

TEST(PhysicsLeaving, ReenabledColliderEntersAgain) {
  BoneInGate w;
  w.Take();
  w.boneBox->SetEnabled(false);
  EXPECT_EQ(w.Take().size(), 3u);  // the exits come at once
  w.boneBox->SetEnabled(true);
  w.Step();
  EXPECT_THAT(w.Take(), UnorderedElementsAre("Gate:enter:Bone", "Bone:enter:Gate", "Worm:enter:Gate"));
}

TEST_F(PhysicsTest, ExitsOfAStepComeBeforeItsEnters) {
  // Handing over from one slime area to the next in one step must read "left A, entered B".
  GameObject* a = Make("A", {0.0f, 0.0f});
  Box(a, {1.0f, 1.0f}, true);
  GameObject* b = Make("B", {2.0f, 0.0f});
  Box(b, {1.0f, 1.0f}, true);
  GameObject* worm = Make("Worm", {2.0f, 0.0f});
  worm->AddComponent<Rigidbody2D>();
  Circle(worm, 0.2f, false);
  Step();
  MoveTo(worm, {0.0f, 0.0f});
  Step();
  Take();
  MoveTo(worm, {2.0f, 0.0f});
  Step();
  const ContactLog heard = Take();
  ASSERT_EQ(heard.size(), 4u);
  EXPECT_THAT(ContactLog(heard.begin(), heard.begin() + 2), UnorderedElementsAre("A:exit:Worm", "Worm:exit:A"));
  EXPECT_THAT(ContactLog(heard.begin() + 2, heard.end()), UnorderedElementsAre("B:enter:Worm", "Worm:enter:B"));
}

TEST(PhysicsLayers, MatrixDecidesWhichLayersMeet) {
  struct Case {
    int wormLayer;
    int gateLayer;
    int offA, offB;  // one pair switched off, or -1
    bool meet;
  };
  const std::vector<Case> cases = {
      {8, 9, -1, -1, true}, {8, 9, 8, 9, false}, {8, 9, 9, 8, false}, {8, 9, 8, 10, true},
      {8, 8, 8, 8, false}, {0, 31, 31, 0, false}, {8, 40, -1, -1, false},  // no such layer
      {-1, 0, -1, -1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.wormLayer << " vs " << c.gateLayer << " off " << c.offA << "/" << c.offB);
    World w;
    if (c.offA >= 0) w.physics.settings().SetLayerCollision(c.offA, c.offB, false);
    GameObject* gate = w.Make("Gate", {0.0f, 0.0f});
    gate->layer = c.gateLayer;
    w.Box(gate, {1.0f, 1.0f}, true);
    GameObject* worm = w.Make("Worm", {0.0f, 0.0f});
    worm->layer = c.wormLayer;
    worm->AddComponent<Rigidbody2D>();
    w.Circle(worm, 0.2f, false);
    w.Step();
    EXPECT_EQ(w.Take().size(), c.meet ? 2u : 0u);
  }
}

TEST_F(PhysicsTest, LayerChangesWhileInsideEndAndRestartTheContact) {
  GameObject* gate = Make("Gate", {0.0f, 0.0f});
  gate->layer = 9;
  Box(gate, {1.0f, 1.0f}, true);
  GameObject* worm = Make("Worm", {0.0f, 0.0f});
  worm->layer = 8;
  worm->AddComponent<Rigidbody2D>();
  Circle(worm, 0.2f, false);
  Step();
  ASSERT_EQ(Take().size(), 2u);

  physics.settings().SetLayerCollision(8, 9, false);
  Step();
  EXPECT_THAT(Take(), UnorderedElementsAre("Gate:exit:Worm", "Worm:exit:Gate"));
  physics.settings().SetLayerCollision(8, 9, true);
  Step();
  EXPECT_THAT(Take(), UnorderedElementsAre("Gate:enter:Worm", "Worm:enter:Gate"));

  worm->layer = 10;
  physics.settings().SetLayerCollision(10, 9, false);
  Step();
  EXPECT_THAT(Take(), UnorderedElementsAre("Gate:exit:Worm", "Worm:exit:Gate"));
  worm->layer = 8;  // nothing else changes: the object's layer alone must bring it back
  Step();
  EXPECT_THAT(Take(), UnorderedElementsAre("Gate:enter:Worm", "Worm:enter:Gate"));
}

TEST(PhysicsSettingsNames, NamesAndNumbers) {
  PhysicsSettings s;
  EXPECT_EQ(s.NameToLayer("Default"), 0);
  s.SetLayerName(8, "Worm");
  EXPECT_EQ(s.NameToLayer("Worm"), 8);
  EXPECT_EQ(s.LayerToName(8), "Worm");
  EXPECT_EQ(s.NameToLayer("Nobody"), -1);
  EXPECT_EQ(s.NameToLayer(""), -1);
  EXPECT_EQ(s.LayerToName(32), "");
  s.SetLayerName(-3, "Broken");  // ignored, no harm
  EXPECT_EQ(s.NameToLayer("Broken"), -1);
}

// Enters minus exits per "receiver/other"; fails on an exit that had no enter.
std::map<std::string, int> Balance(const ContactLog& heard) {
  std::map<std::string, int> balance;
  for (const std::string& e : heard) {
    const auto first = e.find(':');
    const auto second = e.find(':', first + 1);
    const std::string what = e.substr(first + 1, second - first - 1);
    if (what == "hit") continue;
    const std::string who = e.substr(0, first) + "/" + e.substr(second + 1);
    balance[who] += what == "enter" ? 1 : -1;
    EXPECT_GE(balance[who], 0) << "exit without enter: " << e;
  }
  return balance;
}

// Callbacks that change the world while contacts are being delivered.
TEST_F(PhysicsTest, TriggerThatSwitchesItselfOffOnEnterStaysBalanced) {
  GameObject* safe = Make("Safe", {0.0f, 0.0f});
  BoxCollider2D* area = Box(safe, {4.0f, 1.0f}, true);
  int entered = 0;
  RecorderOf(safe).onEnter = [&](Collider2D&) {
    ++entered;
    area->SetEnabled(false);  // it fires once
  };
  GameObject* worm = Make("Worm", {0.0f, 0.0f});
  worm->AddComponent<Rigidbody2D>();
  Circle(worm, 0.2f, true);
  GameObject* bone = Make("Bone", {0.5f, 0.0f}, worm);
  Box(bone, {0.4f, 0.4f}, true);

  Step();
  EXPECT_EQ(entered, 1);
  // Whoever heard an enter hears its exit, and nobody hears an exit without an enter.
  const auto balance = Balance(Take());
  EXPECT_EQ(balance.count("Safe/Worm") + balance.count("Safe/Bone"), 1u);
  for (const auto& [who, n] : balance) EXPECT_EQ(n, 0) << who;
  Step(2);
  EXPECT_THAT(Take(), IsEmpty());
}

TEST_F(PhysicsTest, LeafDestroyedOnItsFirstEnterIsNotEatenTwice) {
  GameObject* leaf = Make("Leaf", {0.0f, 0.0f});
  Box(leaf, {0.5f, 0.5f}, true);
  int eaten = 0;
  RecorderOf(leaf).onEnter = [&](Collider2D&) {
    ++eaten;
    scene.Destroy(leaf);
  };
  GameObject* worm = Make("Worm", {0.0f, 0.0f});
  worm->AddComponent<Rigidbody2D>();
  Circle(worm, 0.2f, true);
  GameObject* bone = Make("Bone", {0.1f, 0.0f}, worm);
  Box(bone, {0.3f, 0.3f}, true);

  scene.Tick(STEP);  // both worm colliders reach the leaf in the same step
  scene.Tick(STEP);
  EXPECT_EQ(eaten, 1);
  // The worm heard the one enter that was delivered and, with the leaf gone, its exit.
  const ContactLog heard = Take();
  EXPECT_EQ(std::count(heard.begin(), heard.end(), "Worm:enter:Leaf"), 1);
  EXPECT_EQ(std::count(heard.begin(), heard.end(), "Worm:exit:Leaf"), 1);
  for (const auto& [who, n] : Balance(heard)) {
    if (who.rfind("Leaf/", 0) != 0) {
      EXPECT_EQ(n, 0) << who;
    }
  }
}

TEST_F(PhysicsTest, ObjectsCreatedInACallbackTakePartFromTheNextStep) {
  GameObject* middle = Make("Middle", {0.0f, 0.0f});
  Box(middle, {1.0f, 1.0f}, true);
  RecorderOf(middle).onEnter = [&](Collider2D&) {
    GameObject* next = Make("Next", {0.0f, 0.0f});
    Box(next, {1.0f, 1.0f}, true);
  };
  GameObject* worm = Make("Worm", {0.0f, 0.0f});
  worm->AddComponent<Rigidbody2D>();
  Circle(worm, 0.2f, false);
  Step();
  EXPECT_THAT(Take(), UnorderedElementsAre("Middle:enter:Worm", "Worm:enter:Middle"));
  Step();
  EXPECT_THAT(Take(), UnorderedElementsAre("Next:enter:Worm", "Worm:enter:Next"));
}

TEST_F(PhysicsTest, ExitCallbackThatRecyclesAColliderSlotLeavesTheNewColliderAlone) {
  GameObject* gate = Make("Gate", {0.0f, 0.0f});
  Box(gate, {2.0f, 2.0f}, true);
  GameObject* piece = Make("Piece", {0.0f, 0.0f});
  piece->AddComponent<Rigidbody2D>();
  GameObject* a = Make("A", {0.0f, 0.0f}, piece);
  Box(a, {0.5f, 0.5f}, false);
  GameObject* b = Make("B", {0.2f, 0.0f}, piece);
  BoxCollider2D* bBox = Box(b, {0.5f, 0.5f}, false);
  Step();
  Take();
  bool done = false;
  RecorderOf(gate).onExit = [&](Collider2D&) {
    if (done) return;
    done = true;
    bBox->SetEnabled(false);  // frees B's slot...
    GameObject* spawned = Make("Spawned", {0.0f, 0.0f});
    spawned->AddComponent<Rigidbody2D>();
    Box(spawned, {0.5f, 0.5f}, false);  // ...which the new collider takes
  };
  scene.Destroy(piece);  // A and B leave in the same step
  scene.Tick(STEP);
  Take();
  Step();
  EXPECT_THAT(Take(), UnorderedElementsAre("Gate:enter:Spawned", "Spawned:enter:Gate"));
}

TEST_F(PhysicsTest, ChangedParametersApplyAtTheNextStep) {
  GameObject* strip = Make("Strip", {0.0f, 0.0f});
  strip->AddComponent<Rigidbody2D>();
  BoxCollider2D* box = Box(strip, {1.0f, 1.0f}, false);
  GameObject* mark = Make("Mark", {3.0f, 0.0f});
  Box(mark, {0.2f, 0.2f}, true);
  Step();
  EXPECT_THAT(Take(), IsEmpty());
  box->size = {7.0f, 1.0f};  // the tail strip grows over the mark
  Step();
  EXPECT_THAT(Take(), UnorderedElementsAre("Strip:enter:Mark", "Mark:enter:Strip"));
  box->offset = {-4.0f, 0.0f};
  Step();
  EXPECT_THAT(Take(), UnorderedElementsAre("Strip:exit:Mark", "Mark:exit:Strip"));

  GameObject* post = Make("Post", {-4.0f, 0.0f});
  Box(post, {0.2f, 0.2f}, false);
  Step();
  EXPECT_THAT(Take(), UnorderedElementsAre("Strip:hit:Post", "Post:hit:Strip"));
  box->isTrigger = true;  // same overlap, now a trigger contact
  Step();
  EXPECT_THAT(Take(), UnorderedElementsAre("Strip:enter:Post", "Post:enter:Strip"));
}

}  // namespace
}  // namespace engine::test
