// Steady play must not allocate per frame: counts every operator new during animated frames.
#include <atomic>
#include <cstdlib>
#include <new>

#include "AnimFixture.h"

namespace {
// Atomic because operator new can run on any thread. Relaxed order is enough, as the number guards
// no other data.
std::atomic<long> allocations{0};
}

// Every plain form is replaced, so no block is freed by a different allocator than its own.
void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  // malloc(0) may return null, which would look like running out of memory, so an empty request
  // asks for one byte.
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
// Goes through the plain form, so an array allocation is counted once.
void* operator new[](std::size_t size) { return operator new(size); }
// The nothrow form reports failure by returning null, so malloc's result goes back unchecked.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  allocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& t) noexcept {
  return operator new(size, t);
}
// The delete forms all end in free, matching the malloc behind the new forms above; the sized ones
// have no use for the size.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace {

// Counts messages without storing them, so receiving an event costs no allocation.
struct QuietReceiver : engine::Component {
  int calls = 0;
  bool HandleMessage(std::string_view, const engine::MessageArg&) override {
    ++calls;
    return true;
  }
};

TEST_F(AnimFixture, SteadyFramesDoNotAllocate) {
  auto* quiet = rig->AddComponent<QuietReceiver>();
  receiver->recording = false;  // its strings would be the test's own allocations
  Use(R"({"parameters": [{"name": "Hit", "type": "trigger"}],
          "clips": {"Swing": {"length": 1, "loop": true, "curves": [
                      {"property": "localEulerAngles.z", "interpolation": "hermite", "keys": [[0, 0], [0.5, 30], [1, 0]]},
                      {"path": "arm/hand", "property": "localPosition.x", "keys": [[0, 0], [1, 1]]},
                      {"path": "glow", "property": "active", "keys": [[0, 1], [0.5, 0]]}],
                      "events": [{"time": 0.25, "function": "Tick"}]},
                    "Strike": {"length": 0.5, "curves": [{"property": "localEulerAngles.z", "keys": [[0, 30], [0.5, -60]]}]}},
          "layers": [{"states": [
            {"name": "Swing", "clip": "Swing", "transitions": [{"to": "Strike", "conditions": [{"parameter": "Hit"}], "duration": 0.25}]},
            {"name": "Strike", "clip": "Strike", "transitions": [{"to": "Swing", "hasExitTime": true, "exitTime": 1, "duration": 0.25}]}]}]})");
  Frames(10);  // warm up: binding, first events, first transition
  animator->SetTrigger("Hit");
  Frames(20);

  // Read after the warm-up, so first-time costs stay out of the difference.
  const long before = allocations.load();
  for (int i = 0; i < 40; ++i) {
    // Triggers at frames 0, 12, 24 and 36. Strike lasts four frames and then leaves by its exit
    // time, so the counted stretch holds cross-fades both ways, and the SetTrigger calls
    // themselves are counted too.
    if (i % 12 == 0) animator->SetTrigger("Hit");
    animator->Advance(FRAME);
  }
  EXPECT_EQ(allocations.load() - before, 0);
  // Shows that events really arrived; otherwise an animator that did nothing would pass with zero
  // allocations.
  EXPECT_GT(quiet->calls, 2);
}

}  // namespace
