// Cutting the body at a bone and shedding the tail at the level end.
#include <glm/geometric.hpp>

#include "WormFixture.h"
#include "platform/render/Material.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "worm/WormShedTail.h"
#include "worm/WormTailMask.h"

namespace quimbly::test {
namespace {

constexpr float EPS = 1e-4f;

class Cutting : public WormTest {
 protected:
  // Nodes, not bones: a worm of N nodes is built with N + 1 bones, here six.
  static constexpr int N = 5;

  // A worm of n + extra bones, grown without animation.
  WormMeshGenerator* GrownWorm(int extra, glm::vec3 at = glm::vec3(0.0f)) {
    WormMeshGenerator* g = SpawnWorm(Options{N, at, true});
    // The spawned worm already has N + 1 bones, so one of the extras is there: for an extra of 4,
    // three calls take it from six bones to nine.
    for (int i = 0; i < extra - 1; ++i) g->AddNewWormNode(true, false);
    Step();
    return g;
  }
  // Counts every skinned renderer outside the given worm, so a second worm in the scene would show
  // up as a piece. Call it before spawning one.
  std::vector<engine::SkinnedMeshRenderer*> Pieces(const WormMeshGenerator& g) {
    std::vector<engine::SkinnedMeshRenderer*> out;
    for (auto* r : scene.FindObjectsOfType<engine::SkinnedMeshRenderer>())
      if (!r->transform().IsChildOf(g.transform()) && !r->gameObject().IsDestroying()) out.push_back(r);
    return out;
  }
};

TEST_F(Cutting, CutLeavesTheBonesBeforeTheHitOneAndAPieceBehind) {
  const glm::vec3 root{1.0f, 4.0f, 0.0f};
  WormMeshGenerator* g = GrownWorm(4, root);
  ASSERT_EQ(BoneCount(*g), N + 4);
  // Nine bones, hit at index 6: bones 0 to 5 stay on the worm. The piece gets segments 5 to 8, so
  // segment 5 is on both sides of the cut.
  SpringBone* hit = g->SpringBones()[N + 1];
  int lastBoneGone = 0;
  g->SpringBones().back()->onDestroy.AddListener([&] { ++lastBoneGone; });
  // Taken before the cut, as the place where the piece has to begin.
  const glm::vec3 boneN = Bone(*g, N).position();
  const glm::vec3 cutAt = root + glm::vec3(1.5f, -3.0f, 0.0f);

  g->CutOnCertainBone(hit, cutAt, false);
  ASSERT_EQ(BoneCount(*g), N + 1);
  auto pieces = Pieces(*g);
  ASSERT_EQ(pieces.size(), 1u);
  engine::SkinnedMeshRenderer* piece = pieces.front();

  // The kept body is exactly a fresh worm of that length.
  WormMeshGenerator* fresh = SpawnWorm(Options{N, {}, false});
  ASSERT_EQ(BoneCount(*fresh), N + 1);
  EXPECT_EQ(g->mesh()->vertices, fresh->mesh()->vertices);
  EXPECT_EQ(g->mesh()->triangles(), fresh->mesh()->triangles());
  EXPECT_EQ(g->mesh()->uv, fresh->mesh()->uv);
  for (std::size_t i = 0; i < g->mesh()->boneWeights.size(); ++i) {
    const auto& a = g->mesh()->boneWeights[i];
    const auto& b = fresh->mesh()->boneWeights[i];
    EXPECT_EQ(a.boneIndex0, b.boneIndex0) << i;
    // Only the use of a second bone is compared; without a weight its index has no effect on the
    // skin.
    EXPECT_EQ(a.weight1 > 0, b.weight1 > 0) << i;
  }
  EXPECT_EQ(g->TailMask()->transform().parent(), &Bone(*g, N));
  EXPECT_NEAR(g->PatternScale().y, 0.2f * (N + 1), EPS);

  // The piece: four segments, its first bone where bone n was, moved toward the cut.
  const int k = 4;
  EXPECT_EQ(piece->boneCount(), k);
  EXPECT_EQ(piece->sharedMesh->vertices.size(), static_cast<std::size_t>(3 * k + 2));
  EXPECT_EQ(piece->sharedMesh->triangles().size(), static_cast<std::size_t>(12 * k));
  EXPECT_TRUE(piece->sharedMesh->Validate());
  // Bones 5 to 8 of the worm are 0 to 3 in the piece, so the weights must be renumbered; an index
  // kept from the worm would point past its four bones.
  for (const auto& w : piece->sharedMesh->boneWeights) {
    EXPECT_GE(w.boneIndex0, 0);
    EXPECT_LT(w.boneIndex0, k);
    EXPECT_LT(w.boneIndex1, k);
  }
  EXPECT_EQ(piece->sortingOrder, -1);
  // Only x is shifted, by 1.5 here; the height of the cut does not move the piece.
  const glm::vec3 shift{cutAt.x - root.x, 0.0f, 0.0f};  // the cut is a full segment off the root's line
  EXPECT_LT(glm::distance(piece->bones().front()->position(), boneN + shift), EPS);
  EXPECT_NEAR(piece->materials.at(1)->mainTextureScale.y, 0.2f * k, EPS);
  // An obstacle's piece is dead.
  EXPECT_EQ(piece->materials.at(0)->name, "WormDeath");

  Step();
  EXPECT_EQ(lastBoneGone, 1);
}

TEST_F(Cutting, BonesOutsideTheCutRangeChangeNothing) {
  WormMeshGenerator* g = GrownWorm(3);
  const engine::MeshPtr before = g->mesh();
  WormMeshGenerator* other = SpawnWorm(3);
  // A bone of another worm, no bone at all, the head and bone 1: each is refused. The smallest
  // index that these tests cut at is N + 1.
  g->CutOnCertainBone(other->SpringBones()[3], glm::vec3(0.0f), false);
  g->CutOnCertainBone(nullptr, glm::vec3(0.0f), false);
  g->CutOnCertainBone(g->SpringBones()[0], glm::vec3(0.0f), false);
  g->CutOnCertainBone(g->SpringBones()[1], glm::vec3(0.0f), false);
  // The mesh itself is compared, not its contents, so even a rebuild to the same shape would fail.
  EXPECT_EQ(g->mesh(), before);
  EXPECT_EQ(BoneCount(*g), N + 3);
}

TEST_F(Cutting, CutDuringGrowthLeavesNoHalfGrownBone) {
  WormMeshGenerator* g = GrownWorm(3);
  int completed = 0;
  g->BoneGrowingCompleteAddListener([&] { ++completed; });
  g->AddNewWormNode(false, false);
  // Growth takes about twenty frames, so after five the ninth bone, index 8, is still sliding out.
  // The cut at index 7 takes it away with the rest.
  Step(5);
  ASSERT_TRUE(g->IsGrowing());
  g->CutOnCertainBone(g->SpringBones()[N + 2], glm::vec3(0.0f), false);
  Step(3);
  EXPECT_FALSE(g->IsGrowing());
  // Ending a growth by a cut still reports it, and just once, so listeners waiting for the end are
  // not left hanging.
  EXPECT_EQ(completed, 1);
  ASSERT_EQ(BoneCount(*g), N + 2);
  for (int k = 1; k < BoneCount(*g); ++k)
    EXPECT_NEAR(Bone(*g, k).localPosition().x, L, EPS) << "bone " << k;
}

TEST_F(Cutting, ShedLevelEndLiftsShakesAndLeavesTheBaseLength) {
  WormMeshGenerator* g = SpawnWorm(Options{N, {}, true});
  Step();
  ASSERT_EQ(BoneCount(*g), N + 1);  // never grew: one segment is added so that two can go
  const float y = g->transform().position().y;
  g->StartSheddingTail();
  EXPECT_EQ(BoneCount(*g), N + 2);
  Step(60);
  EXPECT_NEAR(g->transform().position().y, y + 2.7f, 1e-3f);
  // The body goes from seven bones back to six, yet the shed piece below has two: as with a cut,
  // one segment is in both.
  EXPECT_EQ(BoneCount(*g), N + 1);
  EXPECT_NEAR(g->PatternScale().y, 0.2f * (N + 1), EPS);
  auto* shed = scene.FindObjectOfType<WormShedTail>();
  ASSERT_NE(shed, nullptr);
  auto* renderer = shed->gameObject().GetComponent<engine::SkinnedMeshRenderer>();
  EXPECT_EQ(renderer->boneCount(), 2);
  // Unlike a piece cut off by an obstacle, which is at -1 with the death material, a shed tail
  // stays at 0 and keeps the living one.
  EXPECT_EQ(renderer->sortingOrder, 0);
  EXPECT_EQ(renderer->materials.at(0)->name, "WormBase");
  // It crawls away down the column.
  const float before = shed->transform().position().y;
  Step(10);
  EXPECT_NEAR(shed->transform().position().y, before - 10 * FRAME * WormShedTail::SPEED, 1e-3f);
}

TEST_F(Cutting, NothingToShedStillOpensTheRewards) {
  WormMeshGenerator* g = SpawnWorm(Options{N, {}, true});
  auto* controller = g->gameObject().GetComponent<WormController>();
  std::vector<int> shed;
  controller->ShedTailCreatedEventAddListener(
      [&](int bones, engine::TexturePtr, engine::TexturePtr, bool, glm::vec4) { shed.push_back(bones); });
  // Seven nodes are claimed for a body of six bones, so nothing can go. The event must still come,
  // with a count of zero, and the body stays whole.
  g->nodesCount = N + 2;  // shorter than its base length
  g->StartSheddingTail();
  EXPECT_EQ(shed, std::vector<int>{0});
  EXPECT_EQ(BoneCount(*g), N + 1);
}

}  // namespace
}  // namespace quimbly::test
