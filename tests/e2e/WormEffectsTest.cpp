// What the player sees of the worm's two special states in a real run: drowning sends up bubbles
// where the worm went under, and an immortal worm wears its overlay on its own body, over the
// body and its outline and trimmed round at the ends like them, through growth, until the fade.
#include "e2e/MainSceneRun.h"

#include <algorithm>

#include "platform/render/ParticleSystem.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/render/SpriteMask.h"
#include "platform/core/Transform.h"
#include "worm/WormMeshGenerator.h"

namespace quimbly::test {
namespace {

using WormEffectsTest = MainSceneRun;

TEST_F(WormEffectsTest, DrowningSendsUpBubblesWhereTheWormWentUnder) {
  ASSERT_EQ(built.error, "");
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

TEST_F(WormEffectsTest, TheImmortalityOverlayCoversTheBodyWithItsRoundEnds) {
  ASSERT_EQ(built.error, "");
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
    // Drawn after the body and the outline (later order, or the same order nearer the camera).
    const engine::SkinnedMeshRenderer* outline =
        worm()->transform().Find("WormOutline")->gameObject().GetComponent<engine::SkinnedMeshRenderer>();
    for (const engine::Renderer* r : {static_cast<const engine::Renderer*>(body),
                                      static_cast<const engine::Renderer*>(outline)}) {
      const bool later = overlay->sortingOrder > r->sortingOrder ||
                         (overlay->sortingOrder == r->sortingOrder &&
                          overlay->transform().position().z < r->transform().position().z);
      EXPECT_TRUE(later) << r->gameObject().name << " draws over the overlay";
    }
    // Trimmed round at both ends like the outline: the head's and the tail's masks reach its order.
    int trimming = 0;
    for (engine::SpriteMask* mask : worm()->gameObject().GetComponentsInChildren<engine::SpriteMask>())
      trimming += mask->Affects(overlay->sortingLayerID, overlay->sortingOrder);
    EXPECT_GE(trimming, 2) << "square corners stick out of the round ends";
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
