// The spring pass runs every frame of a moving worm: it must not touch the heap.
#include "WormFixture.h"
#include "common/AllocationCounter.h"

namespace quimbly::test {
namespace {

TEST_F(WormTest, SpringPassOverFourteenBonesAllocatesNothing) {
  WormMeshGenerator* worm = SpawnWorm(13);
  ASSERT_EQ(BoneCount(*worm), WormMeshGenerator::MAX_BONES);
  auto* springs = worm->gameObject().GetComponent<SpringManager>();
  springs->SetEnabled(true);
  Step(3);  // handles of the chain are taken on the first pass

  const long before = engine::test::AllocationCount();
  for (int frame = 0; frame < 200; ++frame) {
    worm->transform().Translate({frame % 40 < 20 ? 0.1f : -0.1f, 0.05f, 0.0f}, true);
    springs->LateUpdate();
  }
  springs->SetBonesAdditionalAngle({0.0f, 0.0f, 8.0f});
  springs->LateUpdate();
  springs->UpdateAllBonesTransforms();
  EXPECT_EQ(engine::test::AllocationCount() - before, 0);
}

}  // namespace
}  // namespace quimbly::test
