// The body as built and grown: mesh layout, bone chain, bind poses, masks, tiling, accessories.
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "WormFixture.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/render/Bone2D.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "worm/WindOnBone.h"
#include "worm/WormAdditionalMeshGenerator.h"
#include "worm/WormHeadMask.h"
#include "worm/WormTailMask.h"

namespace quimbly::test {
namespace {

constexpr float EPS = 1e-4f;

void ExpectNear(glm::vec3 actual, glm::vec3 expected, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, EPS) << what;
  EXPECT_NEAR(actual.y, expected.y, EPS) << what;
  EXPECT_NEAR(actual.z, expected.z, EPS) << what;
}

glm::vec3 Euler(const engine::Transform& t) { return t.localEulerAngles(); }

// Bottom-left corner of segment k (the head's is vertex 1).
int BottomLeft(int k) { return k == 0 ? 1 : 3 * k + 2; }

Accessoire MakeAccessoire(const char* name, int id, std::vector<AccessoirePart> parts) {
  Accessoire a;
  a.accessoireName = name;
  a.accessoireID = id;
  a.accessoireParts = std::move(parts);
  return a;
}

// Nodes asked for and bones expected: one more than the nodes, but no fewer than 2 and no more
// than 14.
struct Size {
  int nodes;
  int bones;
};

class WormLayout : public WormTest, public ::testing::WithParamInterface<Size> {};

// The strip for n bones: 3n + 2 vertices straight down from the root, a fan of four triangles per
// segment, u across and v from the tail (0) to the head (1), every row on its bone and the rows
// between two segments shared half and half.
TEST_P(WormLayout, MeshFollowsTheStripLayout) {
  const Size size = GetParam();
  WormMeshGenerator* g = SpawnWorm(size.nodes);
  const int n = size.bones;
  ASSERT_EQ(BoneCount(*g), n);
  const engine::Mesh& mesh = *g->mesh();
  ASSERT_EQ(static_cast<int>(mesh.vertices.size()), 3 * n + 2);
  ASSERT_EQ(static_cast<int>(mesh.triangles().size()), 12 * n);
  ASSERT_EQ(mesh.uv.size(), mesh.vertices.size());
  ASSERT_EQ(mesh.boneWeights.size(), mesh.vertices.size());

  // Head segment.
  const glm::vec3 head[5] = {{-0.5f, 0, 0}, {-0.5f, -L, 0}, {0.5f, -L, 0}, {0.5f, 0, 0}, {0, -L / 2, 0}};
  for (int i = 0; i < 5; ++i) ExpectNear(mesh.vertices[i], head[i], "head vertex " + std::to_string(i));
  const std::vector<int> headFan = {0, 3, 4, 3, 2, 4, 4, 2, 1, 0, 4, 1};
  EXPECT_EQ(std::vector<int>(mesh.triangles().begin(), mesh.triangles().begin() + 12), headFan);

  for (int k = 1; k < n; ++k) {
    // Each later segment adds three vertices: for segment 1 they are 5, 6 and 7, with its bottom
    // row at y = -1.0 and its centre at -0.75.
    const int bl = 3 * k + 2, br = bl + 1, c = bl + 2;
    const float y = -(k + 1) * L;
    ExpectNear(mesh.vertices[bl], {-0.5f, y, 0}, "bottom-left of segment " + std::to_string(k));
    ExpectNear(mesh.vertices[br], {0.5f, y, 0}, "bottom-right of segment " + std::to_string(k));
    ExpectNear(mesh.vertices[c], {0.0f, y + L / 2, 0}, "centre of segment " + std::to_string(k));
    // The bottom row of the segment before serves as the top row of this one. For segment 1 that
    // is vertices 1 and 2, and the fan is 1 2 7, 2 6 7, 7 6 5, 1 7 5.
    const int pbl = BottomLeft(k - 1), pbr = pbl + 1;
    const std::vector<int> expected = {pbl, pbr, c, pbr, br, c, c, br, bl, pbl, c, bl};
    EXPECT_EQ(std::vector<int>(mesh.triangles().begin() + 12 * k, mesh.triangles().begin() + 12 * k + 12), expected)
        << "segment " << k;
  }

  for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
    const glm::vec3 p = mesh.vertices[i];
    // The strip is one unit wide around x = 0 and n * L long. With six bones that is 3.0, so the
    // row at y = -1.0 has v = 0.667 and the tail at y = -3.0 has 0.
    EXPECT_NEAR(mesh.uv[i].x, p.x + 0.5f, EPS) << "u of vertex " << i;
    EXPECT_NEAR(mesh.uv[i].y, 1.0f + p.y / (n * L), EPS) << "v of vertex " << i;
  }

  for (int k = 0; k < n; ++k) {
    const int bl = BottomLeft(k);
    // The last row has no bone after it and hangs fully on its own. Growing the worm therefore has
    // to change the weights of the old tail row as well as add new ones.
    const bool shared = k + 1 < n;
    for (int corner : {bl, bl + 1}) {
      const engine::BoneWeight& w = mesh.boneWeights[static_cast<std::size_t>(corner)];
      EXPECT_EQ(w.boneIndex0, k) << "corner " << corner;
      EXPECT_FLOAT_EQ(w.weight0, shared ? 0.5f : 1.0f) << "corner " << corner;
      if (shared) {
        EXPECT_EQ(w.boneIndex1, k + 1) << "corner " << corner;
        EXPECT_FLOAT_EQ(w.weight1, 0.5f) << "corner " << corner;
      } else {
        EXPECT_FLOAT_EQ(w.weight1, 0.0f) << "corner " << corner;
      }
    }
    // Centres (and the head's top row) are never shared.
    const int centre = k == 0 ? 4 : bl + 2;
    EXPECT_EQ(mesh.boneWeights[static_cast<std::size_t>(centre)].boneIndex0, k);
    EXPECT_FLOAT_EQ(mesh.boneWeights[static_cast<std::size_t>(centre)].weight0, 1.0f);
  }
  for (int i : {0, 3}) EXPECT_FLOAT_EQ(mesh.boneWeights[static_cast<std::size_t>(i)].weight0, 1.0f);

  EXPECT_EQ(g->BottomLeftVertex(), BottomLeft(n - 1));
  EXPECT_EQ(g->BottomCentreVertex(), BottomLeft(n - 1) + 2);
  // Needs at least two segments, which the smallest worm has: with two bones the last row starts
  // at vertex 5 and the one before it at vertex 1.
  EXPECT_EQ(g->PrevBottomLeftVertex(), BottomLeft(n - 2));
  EXPECT_EQ(g->LastBoneIndex(), n - 1);
  EXPECT_NEAR(g->PatternScale().y, 0.2f * n, EPS);
  // Scale and offset add up to 1, so with uv * scale + offset the head's v of 1 stays at 1 for
  // every length. The pattern is fixed at the head and new tiles come in at the tail; six bones
  // give a scale of 1.2 and an offset of -0.2.
  EXPECT_NEAR(g->PatternOffset().y, 1.0f - 0.2f * n, EPS);
}

// Bind poses are taken straight, so a straight chain draws the rest strip exactly where the root
// is; with the root moved, the body moves with it.
TEST_P(WormLayout, StraightChainSkinsToTheRestStrip) {
  // A root away from the origin tells root space from world space; at zero a pose that left the
  // root out would pass as well.
  const glm::vec3 at{3.0f, -7.0f, 0.0f};
  WormMeshGenerator* g = SpawnWorm(Options{GetParam().nodes, at});
  engine::SkinnedMeshRenderer* renderer = g->GetSkinnedMeshRenderer();
  ASSERT_NE(renderer, nullptr);
  const engine::Mesh& mesh = *g->mesh();
  ASSERT_EQ(static_cast<int>(mesh.bindposes.size()), BoneCount(*g));
  for (int k = 0; k < BoneCount(*g); ++k) {
    // World-to-bone of a straight bone k (at (0, -kL) under the root, pointing down) times the
    // root's local-to-world.
    glm::mat4 bone = glm::translate(glm::mat4(1.0f), at + glm::vec3(0.0f, -k * L, 0.0f)) *
                     glm::mat4_cast(glm::angleAxis(glm::radians(270.0f), glm::vec3(0, 0, 1)));
    // A straight bone's world matrix times this pose leaves only the root's own matrix. Each
    // vertex then moves with the root alone, whatever its weights are, which is what the skinned
    // positions below rely on.
    const glm::mat4 expected = glm::inverse(bone) * glm::translate(glm::mat4(1.0f), at);
    for (int c = 0; c < 4; ++c)
      for (int r = 0; r < 4; ++r)
        EXPECT_NEAR(mesh.bindposes[k][c][r], expected[c][r], EPS) << "bind pose " << k;
  }
  // Frames have run since the spawn and the springs may have turned the bones, so the chain is put
  // straight before the skin is worked out.
  g->StraightenWorm();
  // The skinned positions are read only after this call, which brings them up to date with the
  // bones just straightened.
  renderer->PrepareFrame();
  ASSERT_EQ(renderer->skinnedVertices().size(), mesh.vertices.size());
  for (std::size_t i = 0; i < mesh.vertices.size(); ++i)
    ExpectNear(renderer->skinnedVertices()[i], at + mesh.vertices[i], "skinned vertex " + std::to_string(i));
}

// The ends matter most: 0 and 1 nodes both give the smallest worm of two bones, 13 just reaches
// the limit of 14, and 20 is held there.
INSTANTIATE_TEST_SUITE_P(Sizes, WormLayout,
                         ::testing::Values(Size{0, 2}, Size{1, 2}, Size{2, 3}, Size{5, 6}, Size{13, 14}, Size{20, 14}),
                         [](const auto& info) { return "nodes" + std::to_string(info.param.nodes); });

TEST_F(WormTest, BoneChainOfFiveNodes) {
  WormMeshGenerator* g = SpawnWorm(5);
  ASSERT_EQ(BoneCount(*g), 6);
  for (int k = 0; k < 6; ++k) {
    engine::Transform& t = Bone(*g, k);
    engine::GameObject& go = t.gameObject();
    const std::string which = "bone " + std::to_string(k);
    EXPECT_EQ(go.name, k == 0 ? "Main" : "NewBone") << which;
    EXPECT_EQ(go.layer, 8) << which;
    // Each bone hangs on the one before it, so turning one swings the whole rest of the tail.
    EXPECT_EQ(t.parent(), k == 0 ? &g->transform() : &Bone(*g, k - 1)) << which;
    // The offset is along the parent's x axis. Bone 0 is turned 270 degrees, which points that
    // axis down, and the others add no turn, so the chain runs straight down in steps of 0.5.
    ExpectNear(t.localPosition(), k == 0 ? glm::vec3(0.0f) : glm::vec3(L, 0, 0), which);
    // Brings -90 and 270 to the same value, as the angle may be read back in either form.
    EXPECT_NEAR(std::fmod(Euler(t).z + 360.0f, 360.0f), k == 0 ? 270.0f : 0.0f, 1e-3f) << which;
    auto* bone2D = go.GetComponent<engine::Bone2D>();
    ASSERT_NE(bone2D, nullptr) << which;
    EXPECT_FLOAT_EQ(bone2D->length(), L);
    // Each Bone2D points to the next bone's, and the last to none; adding or removing a bone has
    // to keep that link in step.
    EXPECT_EQ(bone2D->child(), k < 5 ? Bone(*g, k + 1).gameObject().GetComponent<engine::Bone2D>() : nullptr);
    EXPECT_NE(go.GetComponent<SpringBone>(), nullptr) << which;
  }
  // Head: a solid circle around the segment, "Player".
  auto* head = Bone(*g, 0).gameObject().GetComponent<engine::CircleCollider2D>();
  ASSERT_NE(head, nullptr);
  EXPECT_FALSE(head->isTrigger);
  EXPECT_FLOAT_EQ(head->radius, L);
  // With a radius of 0.5 around x = 0.5 the circle reaches from the bone's start to 1.0. On a
  // straight body that spans the first two segments, and bone 1 has no collider of its own.
  EXPECT_FLOAT_EQ(head->offset.x, L);
  EXPECT_EQ(Bone(*g, 0).gameObject().tag, "Player");
  // Bone 1: nothing.
  EXPECT_EQ(Bone(*g, 1).gameObject().GetComponent<engine::BoxCollider2D>(), nullptr);
  EXPECT_EQ(Bone(*g, 1).gameObject().GetComponent<engine::CircleCollider2D>(), nullptr);
  EXPECT_EQ(Bone(*g, 1).gameObject().tag, "Untagged");
  // Bones 2-5: triggers over their segments, the vulnerable body.
  for (int k = 2; k < 6; ++k) {
    auto* box = Bone(*g, k).gameObject().GetComponent<engine::BoxCollider2D>();
    ASSERT_NE(box, nullptr) << k;
    EXPECT_TRUE(box->isTrigger);
    EXPECT_FLOAT_EQ(box->size.x, L);
    EXPECT_FLOAT_EQ(box->size.y, 0.9f);
    // The box begins at the bone's own position and covers its segment up to the next bone; across
    // the body it is 0.9, a little narrower than the mesh.
    EXPECT_FLOAT_EQ(box->offset.x, L / 2);
    EXPECT_EQ(Bone(*g, k).gameObject().tag, "Player") << k;
  }

  // Growth adds tail that can be lost.
  g->AddNewWormNode(false, false);
  ASSERT_EQ(BoneCount(*g), 7);
  // Bones built with the worm are tagged Player and a grown one WormBone, so the tag tells the
  // starting body from the added tail.
  EXPECT_EQ(Bone(*g, 6).gameObject().tag, "WormBone");
  EXPECT_NE(Bone(*g, 6).gameObject().GetComponent<engine::BoxCollider2D>(), nullptr);
}

TEST_F(WormTest, MasksWindAndSpraySitOnTheirBones) {
  WormMeshGenerator* g = SpawnWorm(5);
  WormHeadMask* head = g->HeadMask();
  ASSERT_NE(head, nullptr);
  EXPECT_EQ(head->transform().parent(), &Bone(*g, 0));
  ExpectNear(head->transform().localPosition(), {0.45f, 0, 0}, "head mask");
  // The bone under it is turned 270 degrees, so a further 90 sets the head mask upright in the
  // world. The tail mask's 270 adds up to 540 and leaves it upside down.
  EXPECT_NEAR(Euler(head->transform()).z, 90.0f, 1e-3f);

  WormTailMask* tail = g->TailMask();
  ASSERT_NE(tail, nullptr);
  EXPECT_EQ(tail->transform().parent(), &Bone(*g, 5));
  ExpectNear(tail->transform().localPosition(), {0.05f, 0, 0}, "tail mask");
  EXPECT_NEAR(Euler(tail->transform()).z, 270.0f, 1e-3f);
  EXPECT_TRUE(tail->ShadowActive());

  // Wind streaks on the head and every even bone after it.
  std::vector<int> windy;
  for (int k = 0; k < BoneCount(*g); ++k)
    for (engine::Transform* child : Bone(*g, k).children())
      if (auto* wind = child->gameObject().GetComponent<WindOnBone>()) {
        windy.push_back(k);
        EXPECT_EQ(wind->isHead, k == 0);
      }
  EXPECT_EQ(windy, (std::vector<int>{0, 2, 4}));

  engine::ParticleSystem* spray = g->IceParticles();
  ASSERT_NE(spray, nullptr);
  // The spray sits on the bone at half the bone count: bone 3 of six, and bone 4 once two more
  // have grown.
  EXPECT_EQ(spray->transform().parent(), &Bone(*g, 3));
  EXPECT_TRUE(spray->isStopped());
  // It follows the middle as the worm grows.
  g->AddNewWormNode(true, false);
  g->AddNewWormNode(true, false);
  EXPECT_EQ(spray->transform().parent(), &Bone(*g, 4));
  // The tail mask always has to move to the new last bone, here index 7, or it would stay in the
  // middle of the body.
  EXPECT_EQ(tail->transform().parent(), &Bone(*g, 7));
}

TEST_F(WormTest, IceSprayFollowsTheSkid) {
  WormMeshGenerator* g = SpawnWorm(5);
  engine::ParticleSystem* spray = g->IceParticles();
  ASSERT_NE(spray, nullptr);
  struct Case {
    // A pointer to the method lets both directions go through the same checks.
    void (WormMeshGenerator::*react)();
    glm::vec3 euler;
  };
  for (const Case& c : {Case{&WormMeshGenerator::ReactParticlesLeft, {110, 90, -90}},
                        Case{&WormMeshGenerator::ReactParticlesRight, {-110, 90, -90}}}) {
    (g->*c.react)();
    EXPECT_TRUE(spray->isPlaying());
    // The expected rotation is read from a transform given the same angles, so the test does not
    // have to repeat the order in which the engine applies them.
    engine::Transform& probe = scene.CreateGameObject("Probe")->transform();
    probe.SetLocalEulerAngles(c.euler);
    const glm::quat expected = probe.localRotation();
    EXPECT_NEAR(std::abs(glm::dot(spray->transform().localRotation(), expected)), 1.0f, 1e-4f);
    // Also stops the spray for the second case, which must start it again by itself.
    g->ReactParticlesPause();
    EXPECT_FALSE(spray->isPlaying());
  }
}

TEST_F(WormTest, OneNodeWormHasTwoBonesAndNoTailMask) {
  WormMeshGenerator* g = SpawnWorm(1);
  EXPECT_EQ(BoneCount(*g), 2);
  // TailMask() is null on a worm of two bones, so its users have to check it. The mask is made
  // when the third bone arrives and goes on that bone.
  EXPECT_EQ(g->TailMask(), nullptr);
  g->AddNewWormNode(false, false);
  ASSERT_NE(g->TailMask(), nullptr);
  EXPECT_EQ(g->TailMask()->transform().parent(), &Bone(*g, 2));
}

TEST_F(WormTest, GrowthSlidesTheNewBoneOutThenReports) {
  WormMeshGenerator* g = SpawnWorm(5);
  int completed = 0;
  g->BoneGrowingCompleteAddListener([&] { ++completed; });
  g->AddNewWormNode(false, false);
  engine::Transform& grown = Bone(*g, 6);
  // The spring is off while the bone is moved out and back on when it has come to rest, so the two
  // never move the bone at once.
  SpringBone* spring = grown.gameObject().GetComponent<SpringBone>();
  EXPECT_TRUE(g->IsGrowing());
  EXPECT_FALSE(spring->enabled());
  // The bone starts a tenth of a segment from its parent, at 0.05, not on top of it.
  EXPECT_NEAR(grown.localPosition().x, L / 10, EPS);
  int frames = 0;
  float last = grown.localPosition().x;
  // The frame limit ends the loop if growth never does; the checks after it then fail.
  while (g->IsGrowing() && frames < 100) {
    Step();
    ++frames;
    // The bone may only move outward; the margin allows for rounding, not for a step back.
    EXPECT_GE(grown.localPosition().x, last - EPS);
    last = grown.localPosition().x;
  }
  EXPECT_FALSE(g->IsGrowing());
  EXPECT_EQ(completed, 1);
  // Twenty steps of L/20 (the last may fall to rounding) and one frame at rest.
  EXPECT_GE(frames, 20);
  EXPECT_LE(frames, 21);
  ExpectNear(grown.localPosition(), {L, 0, 0}, "grown bone");
  EXPECT_TRUE(spring->enabled());
  // The segment was bound at its full length: its bind pose is the straight one.
  glm::mat4 bone = glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, -6 * L, 0.0f)) *
                   glm::mat4_cast(glm::angleAxis(glm::radians(270.0f), glm::vec3(0, 0, 1)));
  const glm::mat4 expected = glm::inverse(bone);
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) EXPECT_NEAR(g->mesh()->bindposes[6][c][r], expected[c][r], EPS);
}

TEST_F(WormTest, BindPosesAreTakenStraightEvenWhenTheBodyIsBent) {
  WormMeshGenerator* g = SpawnWorm(5);
  // The poses are compared after a growth made while the body is bent. Taken from this shape they
  // would carry its angles, and a straight worm would then be drawn deformed.
  for (int k = 0; k < BoneCount(*g); ++k) Bone(*g, k).SetLocalEulerAngles({0, 0, k == 0 ? -60.0f : 25.0f});
  g->AddNewWormNode(true, false);
  const engine::Mesh& mesh = *g->mesh();
  for (int k = 0; k < BoneCount(*g); ++k) {
    glm::mat4 bone = glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, -k * L, 0.0f)) *
                     glm::mat4_cast(glm::angleAxis(glm::radians(270.0f), glm::vec3(0, 0, 1)));
    // The root is at the origin here, so its matrix drops out and the inverse of the bone is the
    // whole pose.
    const glm::mat4 expected = glm::inverse(bone);
    for (int c = 0; c < 4; ++c)
      for (int r = 0; r < 4; ++r) EXPECT_NEAR(mesh.bindposes[k][c][r], expected[c][r], EPS) << "bone " << k;
  }
}

TEST_F(WormTest, GrowingBeyondFourteenBonesChangesNothing) {
  WormMeshGenerator* g = SpawnWorm(13);
  ASSERT_EQ(BoneCount(*g), WormMeshGenerator::MAX_BONES);
  const engine::MeshPtr before = g->mesh();
  const glm::vec2 scale = g->PatternScale();
  // Both ways to grow are tried, animated and at once. At the limit neither may build a mesh,
  // change the tiling or leave a growth running.
  g->AddNewWormNode(false, false);
  g->AddNewWormNode(true, false);
  EXPECT_EQ(BoneCount(*g), WormMeshGenerator::MAX_BONES);
  EXPECT_EQ(g->mesh(), before);
  EXPECT_EQ(g->mesh()->vertices.size(), 3u * 14 + 2);
  EXPECT_EQ(g->PatternScale(), scale);
  EXPECT_FALSE(g->IsGrowing());
}

TEST_F(WormTest, PatternTilesOneFifthPerBone) {
  WormMeshGenerator* g = SpawnWorm(5);
  // Fetched anew on each use, since a change of skin puts another material in this slot.
  auto pattern = [&] { return g->GetSkinnedMeshRenderer()->materials.at(1); };
  auto expectTiling = [&](const char* when) {
    const float n = static_cast<float>(BoneCount(*g));
    EXPECT_NEAR(pattern()->mainTextureScale.y, 0.2f * n, EPS) << when;
    EXPECT_NEAR(pattern()->mainTextureScale.x, 1.0f, EPS) << when;
    EXPECT_NEAR(pattern()->mainTextureOffset.y, 1.0f - 0.2f * n, EPS) << when;
  };
  expectTiling("after creation");
  EXPECT_NEAR(pattern()->mainTextureOffset.x, 1.0f, EPS);
  // The second bone is added while the first is still sliding out. Tiling goes by the number of
  // bones, so both count in full at once.
  g->AddNewWormNode(false, false);
  g->AddNewWormNode(true, false);
  expectTiling("after growth");
  Skin skin;
  skin.skinMaterialBase = engine::Material::Create("OtherBase");
  skin.skinMaterialTexture = engine::Material::Create("OtherPattern");
  WearSkin(skin);
  EXPECT_EQ(pattern()->name, "OtherPattern");
  expectTiling("after a skin change");
  // The worm tiles its own copy: the skin's material is left alone.
  EXPECT_NE(pattern(), skin.skinMaterialTexture);
  EXPECT_EQ(skin.skinMaterialTexture->mainTextureScale, glm::vec2(1.0f));
  // Eight bones cut at index 7 leave seven, so the scale has to drop from 1.6 to 1.4.
  g->CutOnCertainBone(g->SpringBones()[7], Bone(*g, 7).position(), false);
  expectTiling("after a cut");
}

TEST_F(WormTest, SkinSetsEyesShadowAndItsAccessoire) {
  WormMeshGenerator* g = SpawnWorm(5);
  engine::Template hat{"Hat", [](engine::GameObject& root) { root.AddComponent<engine::SpriteRenderer>(); }};
  // The catalogue has to be filled before the skin is worn, as the accessory is looked up by its
  // ID then. The second value of a part is the bone it goes on: 0 for the crown, 5 for the bow.
  player->accessoiresLibrary.skinsRelatedAccessoires = {
      MakeAccessoire("Crown", 7, {AccessoirePart{hat, 0, {0.2f, 0, 0}, nullptr}}),
      MakeAccessoire("Bow", 8, {AccessoirePart{hat, 5, {0, 0, 0}, nullptr}})};
  Skin skin;
  skin.eyesColor = {0.2f, 0.8f, 0.3f, 1.0f};
  skin.eyesOverAccessoire = true;
  skin.disableBottomShadow = true;
  skin.accessoireID = 7;
  WearSkin(skin);
  WormHeadMask* head = g->HeadMask();
  EXPECT_EQ(head->leftEye->color, skin.eyesColor);
  EXPECT_EQ(head->rightEye->color, skin.eyesColor);
  EXPECT_EQ(head->leftEye->sortingOrder, 5);
  EXPECT_FALSE(g->TailMask()->ShadowActive());
  engine::SpriteRenderer* crown = g->SkinTiedAccessoire();
  ASSERT_NE(crown, nullptr);
  EXPECT_EQ(crown->transform().parent(), &Bone(*g, 0));
  ExpectNear(crown->transform().localPosition(), {0.2f, 0, 0}, "crown");

  // WearSkin adds a copy to the catalogue under a new ID, so changes to this local skin have no
  // effect on the worm until it is worn again.
  skin.accessoireID = 8;
  skin.eyesOverAccessoire = false;
  skin.disableBottomShadow = false;
  WearSkin(skin);
  // No frame has run since the change, so the old crown can still be asked; it is only marked for
  // destruction.
  EXPECT_TRUE(crown->gameObject().IsDestroying());
  ASSERT_NE(g->SkinTiedAccessoire(), nullptr);
  EXPECT_EQ(g->SkinTiedAccessoire()->transform().parent(), &Bone(*g, 5));
  // Without the flag the eyes go back to their default order, so a skin's setting does not stay
  // behind for the next skin.
  EXPECT_EQ(head->leftEye->sortingOrder, WormHeadMask::DEFAULT_SORTING_ORDER);
  EXPECT_TRUE(g->TailMask()->ShadowActive());

  // An ID no skin accessory has: nothing worn.
  skin.accessoireID = 99;
  WearSkin(skin);
  EXPECT_EQ(g->SkinTiedAccessoire(), nullptr);
}

TEST_F(WormTest, ChangingTheAccessoireTwiceLeavesOnlyTheSecond) {
  WormMeshGenerator* g = SpawnWorm(5);
  auto part = [](const char* name) {
    return engine::Template{name, [](engine::GameObject& root) { root.AddComponent<engine::SpriteRenderer>(); }};
  };
  // The last part of the scarf asks for bone 40, which a worm of six bones does not have. It is
  // left out without harm to the other two.
  player->accessoiresLibrary.allAccessoires = {
      MakeAccessoire("Glasses", 1, {AccessoirePart{part("Glasses"), 0, {0.3f, 0, 0}, nullptr}}),
      MakeAccessoire("Scarf", 2,
                     {AccessoirePart{part("ScarfKnot"), 1, {0.1f, 0, 0}, nullptr},
                      AccessoirePart{part("ScarfEnd"), 2, {0.2f, 0.1f, 0}, nullptr},
                      AccessoirePart{part("OffTheWorm"), 40, {0, 0, 0}, nullptr}})};
  player->SetActiveAccessoireID(1);
  ASSERT_EQ(g->ActiveAccessoireParts().size(), 1u);
  player->SetActiveAccessoireID(2);
  // Lets the removal of the glasses finish; the loop also skips objects still marked for
  // destruction, so only what is worn gets listed.
  Step();
  std::vector<std::string> worn;
  for (int k = 0; k < BoneCount(*g); ++k)
    for (engine::Transform* child : Bone(*g, k).children())
      if (child->gameObject().GetComponent<engine::SpriteRenderer>() && !child->gameObject().IsDestroying())
        worn.push_back(child->gameObject().name + "@" + std::to_string(k));
  EXPECT_EQ(worn, (std::vector<std::string>{"ScarfKnot@1", "ScarfEnd@2"}));
  // The list holds the parts that found a bone, two of the scarf's three, and nothing of the
  // glasses.
  EXPECT_EQ(g->ActiveAccessoireParts().size(), 2u);

  // An ID of -1 takes everything off and leaves the list empty.
  player->SetActiveAccessoireID(-1);
  Step();
  EXPECT_TRUE(g->ActiveAccessoireParts().empty());
}

TEST_F(WormTest, OutlineReachesBeyondTheBody) {
  WormMeshGenerator* g = SpawnWorm(5);
  WormAdditionalMeshGenerator* outline = g->wormAdditionalMeshGenerator.Get();
  ASSERT_NE(outline, nullptr);
  const engine::Mesh& body = *g->mesh();
  const engine::Mesh& rim = *outline->mesh();
  ASSERT_EQ(rim.vertices.size(), body.vertices.size());
  // The rim uses the body's triangles unchanged, so its vertices have to keep the same number and
  // order; only positions and some texture coordinates differ.
  EXPECT_EQ(rim.triangles(), body.triangles());
  EXPECT_EQ(rim.bindposes.size(), body.bindposes.size());
  const int n = BoneCount(*g);
  // The outline is 0.2 wider on each side and 0.15 longer at both ends. The head's centre moves up
  // with its top, from -0.25 to -0.1, and the tail row of six bones goes from -3.0 to -3.15.
  ExpectNear(rim.vertices[0], {-0.7f, 0.15f, 0}, "outline vertex 0");
  ExpectNear(rim.vertices[3], {0.7f, 0.15f, 0}, "outline vertex 3");
  ExpectNear(rim.vertices[4], {0.0f, -L / 2 + 0.15f, 0}, "outline vertex 4");
  ExpectNear(rim.vertices[static_cast<std::size_t>(g->BottomLeftVertex())], {-0.7f, -n * L - 0.15f, 0}, "tail left");
  ExpectNear(rim.vertices[static_cast<std::size_t>(g->BottomRightVertex())], {0.7f, -n * L - 0.15f, 0}, "tail right");
  // The end segments have fixed coordinates: the head takes v from 0.8 to 1 and the tail from 0 to
  // 0.2, whatever the length. On the body the first row below the head of six bones would be at
  // 0.833, so the caps keep their size only because these are set by hand.
  const std::pair<int, glm::vec2> caps[] = {{0, {0, 1}},
                                            {3, {1, 1}},
                                            {4, {0.5f, 0.9f}},
                                            {1, {0, 0.8f}},
                                            {2, {1, 0.8f}},
                                            {g->BottomLeftVertex(), {0, 0}},
                                            {g->BottomRightVertex(), {1, 0}},
                                            {g->BottomCentreVertex(), {0.5f, 0.1f}},
                                            {g->PrevBottomLeftVertex(), {0, 0.2f}},
                                            {g->PrevBottomRightVertex(), {1, 0.2f}}};
  for (const auto& [i, uv] : caps) {
    EXPECT_NEAR(rim.uv[static_cast<std::size_t>(i)].x, uv.x, EPS) << i;
    EXPECT_NEAR(rim.uv[static_cast<std::size_t>(i)].y, uv.y, EPS) << i;
  }
  // The other rows keep the body's coordinates.
  EXPECT_EQ(rim.uv[5], body.uv[5]);
  auto* renderer = outline->gameObject().GetComponent<engine::SkinnedMeshRenderer>();
  EXPECT_EQ(renderer->sortingOrder, 1);
  EXPECT_EQ(renderer->boneCount(), n);
}

}  // namespace
}  // namespace quimbly::test
