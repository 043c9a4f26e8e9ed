// Meshes, materials that wrap, shaders, skinning.
#include <glm/gtc/matrix_transform.hpp>

#include "RenderFixture.h"
#include "platform/core/GameObject.h"
#include "platform/render/DrawContext.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/render/SpriteRenderer.h"

namespace engine::test {
namespace {

const glm::vec4 BLACK{0, 0, 0, 1};
const glm::vec4 RED{1, 0, 0, 1};
const glm::vec4 BLUE{0, 0, 1, 1};
const glm::vec4 WHITE{1, 1, 1, 1};

// Top half red, bottom half blue.
std::string TwoBands() {
  return Svg(64, 64, "<rect width=\"64\" height=\"32\" fill=\"#ff0000\"/>"
                     "<rect y=\"32\" width=\"64\" height=\"32\" fill=\"#0000ff\"/>");
}

TEST(WrapTriangles, PiecesStayInsideOneCellAndKeepTheArea) {
  struct Case {
    glm::vec2 uv[3];
    std::size_t minPieces;
  };
  const Case cases[] = {
      {{{0.1f, 0.1f}, {0.9f, 0.1f}, {0.1f, 0.9f}}, 1},   // inside one cell: as it is
      {{{0, 0}, {1, 0}, {0, 1}}, 1},                      // touching the edges only
      {{{0, 0}, {1, 0}, {0, 3}}, 3},                      // three cells along v
      {{{-1.5f, 0.5f}, {2.5f, 0.5f}, {0.5f, 2.5f}}, 6},  // across u and v, negative too
  };
  for (const Case& c : cases) {
    DrawVertex tri[3];
    for (int i = 0; i < 3; ++i) tri[i] = DrawVertex{c.uv[i] * 10.0f, c.uv[i], glm::vec4(1.0f)};
    std::vector<DrawVertex> out;
    WrapTriangles(tri, 3, out);
    ASSERT_EQ(out.size() % 3, 0u);
    EXPECT_GE(out.size() / 3, c.minPieces);
    auto area = [](const DrawVertex* t) {
      const glm::vec2 a = t[1].position - t[0].position, b = t[2].position - t[0].position;
      return std::abs(a.x * b.y - a.y * b.x) * 0.5f;
    };
    float total = 0.0f;
    for (std::size_t i = 0; i < out.size(); i += 3) {
      total += area(&out[i]);
      for (int k = 0; k < 3; ++k) {
        EXPECT_GE(out[i + k].uv.x, -1e-3f);
        EXPECT_LE(out[i + k].uv.x, 1.0f + 1e-3f);
        EXPECT_GE(out[i + k].uv.y, -1e-3f);
        EXPECT_LE(out[i + k].uv.y, 1.0f + 1e-3f);
      }
    }
    EXPECT_NEAR(total, area(tri), area(tri) * 1e-3f);
  }
}

class MeshTest : public RenderFixture {
 protected:
  // A quad mesh renderer of `size` world units with a material on the two-band texture.
  MeshRenderer* MakeQuad(glm::vec2 size, MaterialPtr material) {
    GameObject* o = scene.CreateGameObject("quad");
    auto* r = o->AddComponent<MeshRenderer>();
    r->mesh = MakeQuadMesh(size);
    r->materials = {std::move(material)};
    return r;
  }
};

TEST_F(MeshTest, TextureScaleAndOffsetWrap) {
  auto material = Material::Create("bands");
  material->texturePath = WriteAsset("art/bands.svg", TwoBands());
  MakeQuad({8.0f, 8.0f}, material);
  // Scale 1: red over blue.
  Image image = Frame();
  EXPECT_TRUE(Near(At(image, {0, 2, 0}), RED));
  EXPECT_TRUE(Near(At(image, {0, -2, 0}), BLUE));
  // Scale 2 along v: red, blue, red, blue from the top, each 2 units.
  material->mainTextureScale = {1.0f, 2.0f};
  image = Frame();
  const float ys[] = {3.0f, 1.0f, -1.0f, -3.0f};
  const glm::vec4 expected[] = {RED, BLUE, RED, BLUE};
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(Near(At(image, {0, ys[i], 0}), expected[i])) << ys[i];
  // Offset by half the texture: one band (2 units).
  material->SetTextureOffset("_MainTex", {0.0f, 0.5f});
  image = Frame();
  const glm::vec4 shifted[] = {BLUE, RED, BLUE, RED};
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(Near(At(image, {0, ys[i], 0}), shifted[i])) << ys[i];
  // Large offsets wrap the same way as small ones.
  material->SetTextureOffset("_MainTex", {3.0f, 7.5f});
  image = Frame();
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(Near(At(image, {0, ys[i], 0}), shifted[i])) << ys[i];
}

TEST_F(MeshTest, MaterialColourAndNamedFloats) {
  auto material = Material::Create("tinted");
  material->texturePath = WriteAsset("art/white.svg", SvgRect(16, 16, "#ffffff"));
  material->color = {0, 1, 0, 1};
  MakeQuad({4, 4}, material);
  EXPECT_TRUE(Near(At(Frame(), {0, 0, 0}), {0, 1, 0, 1}));
  EXPECT_FALSE(material->HasFloat("_Height"));
  EXPECT_EQ(material->GetFloat("_Height"), 0.0f);
  material->SetFloat("_Height", 1.2f);
  EXPECT_FLOAT_EQ(material->GetFloat("_Height"), 1.2f);
  MaterialPtr copy = material->Clone();
  copy->SetFloat("_Height", 0.5f);
  EXPECT_FLOAT_EQ(material->GetFloat("_Height"), 1.2f);
}

TEST_F(MeshTest, HeightCutShaderShowsOnlyWhatIsBelowTheLine) {
  GameObject* o = scene.CreateGameObject("background");
  auto* s = o->AddComponent<SpriteRenderer>();
  s->sprite = Sprite::FromAsset(WriteAsset("art/white.svg", SvgRect(100, 100, "#ffffff")), 5.0f);  // 20 x 20
  auto material = Material::Create("background", "Sprites/HeightCut");
  s->SetMaterial(material);
  material->SetFloat("_Height", 1.2f);
  material->SetFloat("_Width", 0.2f);
  Image image = Frame();
  EXPECT_TRUE(Near(At(image, {0, 9.5f, 0}), WHITE));  // 1.2: all of it
  material->SetFloat("_Height", 0.5f);
  material->SetFloat("_Width", 0.001f);
  image = Frame();
  EXPECT_TRUE(Near(At(image, {0, -0.5f, 0}), WHITE));
  EXPECT_TRUE(Near(At(image, {0, 0.5f, 0}), BLACK));
  // A soft edge fades over _Width above the line.
  material->SetFloat("_Width", 0.2f);
  image = Frame();
  const glm::vec4 mid = At(image, {0, 2.0f, 0});  // halfway up the 4-unit band
  EXPECT_NEAR(mid.r, 0.5f, 0.1f);
  EXPECT_TRUE(Near(At(image, {0, 4.5f, 0}), BLACK));
}

// A horizontal strip of two bones, one unit each, weights blending at the middle.
struct Strip {
  GameObject* root;
  Transform* bone0;
  Transform* bone1;
  SkinnedMeshRenderer* renderer;
};

Strip MakeStrip(Scene& scene, const std::vector<MaterialPtr>& materials) {
  Strip s;
  s.root = scene.CreateGameObject("worm");
  s.bone0 = &scene.CreateGameObject("b0", &s.root->transform())->transform();
  s.bone1 = &scene.CreateGameObject("b1", s.bone0)->transform();
  s.bone1->SetLocalPosition({1.0f, 0.0f, 0.0f});
  MeshPtr mesh = Mesh::Create();
  for (int i = 0; i <= 4; ++i) {
    const float x = i * 0.5f;
    mesh->vertices.push_back({x, -0.5f, 0});
    mesh->vertices.push_back({x, 0.5f, 0});
    mesh->uv.push_back({0, x / 2.0f});
    mesh->uv.push_back({1, x / 2.0f});
    BoneWeight w;
    if (i < 2) {
      w = {0, 0, 1.0f, 0.0f};
    } else if (i == 2) {
      w = {0, 1, 0.5f, 0.5f};
    } else {
      w = {1, 0, 1.0f, 0.0f};
    }
    mesh->boneWeights.push_back(w);
    mesh->boneWeights.push_back(w);
  }
  std::vector<int> tris;
  for (int i = 0; i < 4; ++i) {
    const int a = i * 2;
    tris.insert(tris.end(), {a, a + 2, a + 1, a + 1, a + 2, a + 3});
  }
  mesh->SetTriangles(tris);
  // Bind poses while straight: world-to-bone times the root's local-to-world.
  const glm::mat4 rootToWorld = s.root->transform().localToWorldMatrix();
  mesh->bindposes = {s.bone0->worldToLocalMatrix() * rootToWorld, s.bone1->worldToLocalMatrix() * rootToWorld};
  s.renderer = s.root->AddComponent<SkinnedMeshRenderer>();
  s.renderer->sharedMesh = mesh;
  s.renderer->SetBones({s.bone0, s.bone1});
  s.renderer->materials = materials;
  return s;
}

TEST_F(MeshTest, SkinningFollowsTheBonesByWeight) {
  auto material = Material::Create();
  material->texturePath = WriteAsset("art/white.svg", SvgRect(16, 16, "#ffffff"));
  Strip s = MakeStrip(scene, {material});
  Frame();
  const auto& v = s.renderer->skinnedVertices();
  ASSERT_EQ(v.size(), 10u);
  EXPECT_NEAR(v[9].x, 2.0f, 1e-5f);  // straight: the bind pose gives the mesh back
  // Turn the second bone a quarter left: its vertices swing up around (1, 0).
  s.bone1->SetLocalEulerAngles({0, 0, 90});
  const glm::vec3* before = v.data();
  Frame();
  EXPECT_EQ(v.data(), before);  // the same buffer every frame
  EXPECT_NEAR(v[8].x, 1.5f, 1e-5f);   // (2, -0.5) -> (1.5, 1)
  EXPECT_NEAR(v[8].y, 1.0f, 1e-5f);
  EXPECT_NEAR(v[9].x, 0.5f, 1e-5f);   // (2, 0.5) -> (0.5, 1)
  EXPECT_NEAR(v[9].y, 1.0f, 1e-5f);
  // Half and half at the joint: (1, -0.5) is the mean of (1, -0.5) and (1.5, 0).
  EXPECT_NEAR(v[4].x, 1.25f, 1e-5f);
  EXPECT_NEAR(v[4].y, -0.25f, 1e-5f);
  // Moving the root carries everything.
  s.root->transform().SetPosition({-3, 2, 0});
  Frame();
  EXPECT_NEAR(v[0].x, -3.0f, 1e-5f);
  EXPECT_NEAR(v[0].y, 1.5f, 1e-5f);
}

TEST_F(MeshTest, SecondMaterialDrawsTheMeshAgainOnTop) {
  auto base = Material::Create("base");
  base->texturePath = WriteAsset("art/white.svg", SvgRect(16, 16, "#ffffff"));
  base->color = {1, 0, 0, 1};
  auto pattern = Material::Create("pattern");
  // Transparent but for its top half.
  pattern->texturePath = WriteAsset("art/top.svg", Svg(16, 16, "<rect width=\"16\" height=\"8\" fill=\"#0000ff\"/>"));
  Strip s = MakeStrip(scene, {base, pattern});
  s.root->transform().SetLocalScale({2, 2, 1});
  // UV v runs along the strip (0 at the head end x = 0, 1 at x = 4): blue where v > 0.5.
  Image image = Frame();
  EXPECT_TRUE(Near(At(image, {0.5f, 0, 0}), RED));
  EXPECT_TRUE(Near(At(image, {3.5f, 0, 0}), BLUE));
  EXPECT_EQ(s.renderer->boneCount(), 2);
}

TEST_F(MeshTest, DestroyedBonesAndBrokenMeshesDoNotCrash) {
  auto material = Material::Create();
  material->texturePath = WriteAsset("art/white.svg", SvgRect(16, 16, "#ffffff"));
  Strip s = MakeStrip(scene, {material});
  scene.Destroy(&s.bone1->gameObject());
  Frame();
  Frame();
  EXPECT_EQ(s.renderer->bones()[1], nullptr);
  EXPECT_EQ(s.renderer->skinnedVertices().size(), 10u);
  // Indices out of range: logged once, not drawn.
  MeshPtr broken = Mesh::Create();
  broken->vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  broken->SetTriangles({0, 1, 7});
  s.renderer->sharedMesh = broken;
  Frame();
  Frame();
  int errors = 0;
  for (const std::string& line : log)
    if (line.find("cannot be drawn") != std::string::npos) ++errors;
  EXPECT_EQ(errors, 1);
}

}  // namespace
}  // namespace engine::test
