// What the player sees of the worm's two special states in a real run: drowning sends up bubbles
// where the worm went under, and an immortal worm wears its overlay on its own body, over every
// other part of it, through growth, until the fade at the end.
#include "e2e/MainSceneRun.h"

#include <algorithm>
#include <climits>

#include "platform/render/ParticleSystem.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "worm/WormMeshGenerator.h"

namespace quimbly::test {
namespace {

using WormEffectsTest = MainSceneRun;

TEST_F(WormEffectsTest, DrowningSendsUpBubblesWhereTheWormWentUnder) {
  ASSERT_EQ(MainSceneError(), "");
  StartRun();
  Release();
  worm()->DiscardImmortality();
  ASSERT_TRUE(StepUntil([&] { return worm()->IsDead(); }, 60 * 15)) << "the water never reached the worm";
  const glm::vec3 where = worm()->transform().position();
  StepSeconds(0.3f);
  engine::ParticleSystem* bubbles = nullptr;
  for (engine::ParticleSystem* ps : scene.FindObjectsOfType<engine::ParticleSystem>())
    if (ps->gameObject().name == "Bubbles") bubbles = ps;
  ASSERT_NE(bubbles, nullptr) << "no bubbles after drowning";
  EXPECT_GT(bubbles->particleCount(), 5);
  EXPECT_LT(glm::distance(bubbles->transform().position(), where), 0.5f);
  const engine::Bounds2 b = bubbles->bounds();
  EXPECT_GT(b.max.y, where.y + 0.3f) << "they rise";
  const engine::Handle<engine::GameObject> effect(&bubbles->gameObject());
  StepSeconds(3.0f);
  EXPECT_FALSE(effect) << "they burst and go";
}

TEST_F(WormEffectsTest, TheImmortalityOverlayCoversTheBodyOverEverythingElse) {
  ASSERT_EQ(MainSceneError(), "");
  StartRun();
  engine::SkinnedMeshRenderer* body = worm()->GetWormMeshGenerator()->GetSkinnedMeshRenderer();
  engine::GameObject* overlayObject = worm()->immortalityMesh.Get();
  ASSERT_TRUE(body && overlayObject);
  auto* overlay = overlayObject->GetComponent<engine::SkinnedMeshRenderer>();
  ASSERT_NE(overlay, nullptr) << "the overlay is a skinned mesh";
  EXPECT_FALSE(overlayObject->activeSelf());

  auto expectOnTheBody = [&](const char* when) {
    SCOPED_TRACE(when);
    EXPECT_TRUE(overlayObject->activeInHierarchy());
    EXPECT_EQ(overlay->sharedMesh, body->sharedMesh);
    EXPECT_EQ(overlay->boneCount(), body->boneCount());
    const engine::Bounds2 a = overlay->bounds(), b = body->bounds();
    EXPECT_NEAR(a.min.x, b.min.x, 1e-3f);
    EXPECT_NEAR(a.max.y, b.max.y, 1e-3f);
    EXPECT_NEAR(a.min.y, b.min.y, 1e-3f);
    int highest = INT_MIN;
    for (engine::Renderer* r : worm()->gameObject().GetComponentsInChildren<engine::Renderer>())
      if (r != overlay) highest = std::max(highest, r->sortingOrder);
    EXPECT_GT(overlay->sortingOrder, highest) << "drawn over the whole worm";
  };

  worm()->MakeWormImmortal(3.0f);
  for (int i = 0; i < 20; ++i) {
    HoldAhead();
    Step();
  }
  expectOnTheBody("moving");
  const int bones = body->boneCount();
  worm()->Eat(scene.CreateGameObject("Leaf"), 3);  // a new segment grows
  StepSeconds(0.6f);
  ASSERT_GT(body->boneCount(), bones);
  expectOnTheBody("after growing");
  Release();
  StepSeconds(3.0f);
  EXPECT_FALSE(overlayObject->activeSelf()) << "faded out when immortality ends";
}

}  // namespace
}  // namespace quimbly::test
