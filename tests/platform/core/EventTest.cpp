/*
 * Exercises an event's listener list: call order, edits made during a raise, removal by token or
 * by object and method, and owners that are destroyed. Listeners append a number or a word to a
 * vector, so a single comparison shows who was called, in what order and, for numbers, with which
 * argument. Tests that need components or owners run in SceneTest, whose Step finishes the frame
 * and with it any pending destruction.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "common/AllocationCounter.h"
#include "CoreFixture.h"
#include "platform/core/Event.h"

namespace engine::test {
namespace {

using ::testing::ElementsAre;

// Codes a call as id * 100 + v, negated by the const method: id 2 with value 1 gives 201 or -201.
// out must be set before the event is raised, since both methods write through it.
struct Listener : Component {
  std::vector<int>* out = nullptr;
  int id = 0;
  void OnValue(int v) { out->push_back(id * 100 + v); }
  void OnValueConst(int v) const { out->push_back(-(id * 100 + v)); }
};

TEST(Event, CallsListenersInSubscriptionOrder) {
  Event<int> e;
  std::vector<int> calls;
  for (int i = 1; i <= 3; ++i) e.AddListener([&calls, i](int v) { calls.push_back(i * 10 + v); });
  e.Invoke(1);
  EXPECT_THAT(calls, ElementsAre(11, 21, 31));
}

TEST(Event, ChangesDuringARaiseTakeEffectFromTheNextRaise) {
  Event<> e;
  std::vector<std::string> calls;
  // Declared ahead of the first listener, which captures it by reference and reads it only during
  // the raise, when it has been assigned.
  ListenerToken second;
  bool changed = false;
  e.AddListener([&] {
    calls.push_back("first");
    // Only the first raise edits the list; without this the second would add yet another listener.
    if (changed) return;
    changed = true;
    e.RemoveListener(second);                            // still called in this raise
    e.AddListener([&] { calls.push_back("added"); });  // not called in this raise
  });
  second = e.AddListener([&] { calls.push_back("second"); });
  e.Invoke();
  EXPECT_THAT(calls, ElementsAre("first", "second"));
  calls.clear();
  e.Invoke();
  EXPECT_THAT(calls, ElementsAre("first", "added"));
}

TEST(Event, ListenerRemovingItselfDuringRaiseIsSafe) {
  Event<> e;
  int count = 0;
  ListenerToken self;
  self = e.AddListener([&] {
    ++count;
    e.RemoveListener(self);  // destroys nothing the raise still uses
  });
  e.Invoke();
  e.Invoke();
  EXPECT_EQ(count, 1);
  EXPECT_EQ(e.ListenerCount(), 0u);
}

TEST_F(SceneTest, EventRemovalByIdentityAndByToken) {
  Event<int> e;
  std::vector<int> calls;
  auto* a = scene.CreateGameObject("A")->AddComponent<Listener>();
  auto* b = scene.CreateGameObject("B")->AddComponent<Listener>();
  a->out = b->out = &calls;
  a->id = 1;
  b->id = 2;
  e.AddListener(a, &Listener::OnValue);
  e.AddListener(b, &Listener::OnValue);
  e.AddListener(a, &Listener::OnValue);  // twice: removal takes the most recent one
  ListenerToken t = e.AddListener(b, &Listener::OnValueConst);
  e.Invoke(1);
  EXPECT_THAT(calls, ElementsAre(101, 201, 101, -201));

  calls.clear();
  e.RemoveListener(a, &Listener::OnValue);
  e.RemoveListener(t);
  e.RemoveListener(t);                           // twice is harmless
  e.RemoveListener(b, &Listener::OnValueConst);  // already gone by token
  e.Invoke(2);
  // The later of a's two entries was removed, so a still comes before b. Had the earlier one gone,
  // the order would be 202, 102.
  EXPECT_THAT(calls, ElementsAre(102, 202));

  calls.clear();
  e.RemoveListener(b, &Listener::OnValue);
  e.Invoke(3);
  EXPECT_THAT(calls, ElementsAre(103));
}

TEST_F(SceneTest, EventSkipsListenersOfDestroyedOwners) {
  Event<int> e;
  std::vector<int> calls;
  auto* a = scene.CreateGameObject("A")->AddComponent<Listener>();
  a->out = &calls;
  a->id = 1;
  GameObject* owner = scene.CreateGameObject("Owner");
  e.AddListener(a, &Listener::OnValue);
  // A lambda has no component of its own to watch, so the owner passed with it decides how long it
  // is called.
  e.AddListener([&](int v) { calls.push_back(900 + v); }, owner);
  // The chain of calls leads back to a, so only the component is destroyed here and its object
  // stays; the next line destroys a whole object.
  scene.Destroy(a->gameObject().transform().gameObject().GetComponent<Listener>());
  scene.Destroy(owner);
  e.Invoke(1);  // both still answer until the end of the frame
  EXPECT_THAT(calls, ElementsAre(101, 901));
  Step();
  calls.clear();
  e.Invoke(2);
  EXPECT_TRUE(calls.empty());
}

struct Derived : Listener {};

TEST_F(SceneTest, EventMemberListenerThroughADerivedPointer) {
  Event<int> e;
  std::vector<int> calls;
  auto* d = scene.CreateGameObject("D")->AddComponent<Derived>();
  d->out = &calls;
  d->id = 3;
  // The object is a Derived but the method belongs to Listener, and removal with the same mixed
  // pair must find this entry again.
  e.AddListener(d, &Listener::OnValue);
  e.Invoke(1);
  e.RemoveListener(d, &Listener::OnValue);
  e.Invoke(2);
  EXPECT_THAT(calls, ElementsAre(301));
}

TEST(Event, RaiseDoesNotAllocate) {
  Event<int> e;
  int sum = 0;
  for (int i = 0; i < 10; ++i) e.AddListener([&sum](int v) { sum += v; });
  e.Invoke(1);
  // Counting starts after one raise, so memory set up on first use would not be included.
  long before = AllocationCount();
  for (int i = 0; i < 100; ++i) e.Invoke(1);
  EXPECT_EQ(AllocationCount() - before, 0);
  // 101 raises, the first one included, times 10 listeners.
  EXPECT_EQ(sum, 1010);
}

}  // namespace
}  // namespace engine::test
