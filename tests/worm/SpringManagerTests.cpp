// The spring pass runs every frame of a moving worm: it must not touch the heap. This program
// counts every operator new while a test asks it to.
#include <cstdlib>
#include <new>

#include "WormFixture.h"

namespace {

bool counting = false;
long allocations = 0;

void* Allocate(std::size_t size) {
  if (counting) ++allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  if (counting) ++allocations;
  return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  if (counting) ++allocations;
  return std::malloc(size ? size : 1);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace quimbly::test {
namespace {

TEST_F(WormTest, SpringPassOverFourteenBonesAllocatesNothing) {
  WormMeshGenerator* worm = SpawnWorm(13);
  ASSERT_EQ(BoneCount(*worm), WormMeshGenerator::MAX_BONES);
  auto* springs = worm->gameObject().GetComponent<SpringManager>();
  springs->SetEnabled(true);
  Step(3);  // handles of the chain are taken on the first pass

  allocations = 0;
  counting = true;
  for (int frame = 0; frame < 200; ++frame) {
    worm->transform().Translate({frame % 40 < 20 ? 0.1f : -0.1f, 0.05f, 0.0f}, true);
    springs->LateUpdate();
  }
  springs->SetBonesAdditionalAngle({0.0f, 0.0f, 8.0f});
  springs->LateUpdate();
  springs->UpdateAllBonesTransforms();
  counting = false;
  EXPECT_EQ(allocations, 0);
}

}  // namespace
}  // namespace quimbly::test
