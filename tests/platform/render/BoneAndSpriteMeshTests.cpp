/*
 * Checks how a bone gets its length and end point, and how a sprite mesh scrolls, tints and
 * measures its sprite. The bone test changes one parent and child pair step by step, so each
 * expectation rests on the transforms set before it. The sprite mesh test draws frames and samples
 * world points, changing the material's offset and then the colour between them.
 */
#include "RenderFixture.h"
#include "platform/core/GameObject.h"
#include "platform/render/Bone2D.h"
#include "platform/render/SpriteMeshInstance.h"

namespace engine::test {
namespace {

using BoneTest = RenderFixture;

TEST_F(BoneTest, LengthComesFromTheChildWhenThereIsOne) {
  GameObject* a = scene.CreateGameObject("a");
  GameObject* b = scene.CreateGameObject("b", &a->transform());
  auto* boneA = a->AddComponent<Bone2D>();
  auto* boneB = b->AddComponent<Bone2D>();
  boneA->SetLength(0.5f);
  boneB->SetLength(0.5f);
  EXPECT_FLOAT_EQ(boneA->localLength(), 0.5f);
  // With a child set, the length is the child's local x, here 0.8, and the 0.5 set earlier is put
  // aside, not lost.
  b->transform().SetLocalPosition({0.8f, 0, 0});
  boneA->SetChild(boneB);
  EXPECT_EQ(boneB->parentBone(), boneA);
  EXPECT_FLOAT_EQ(boneA->localLength(), 0.8f);
  b->transform().SetLocalPosition({-0.3f, 0, 0});  // never below 0
  EXPECT_FLOAT_EQ(boneA->localLength(), 0.0f);
  // End point along the world x axis of the bone.
  a->transform().SetEulerAngles({0, 0, 90});
  // The quarter turn of a is inherited by b, so b's x axis points up in the world. b has no child
  // and keeps its own 0.5, which puts its end 0.5 above its origin.
  a->transform().SetPosition({1, 1, 0});
  const glm::vec3 end = boneB->endPosition();
  const glm::vec3 origin = b->transform().position();
  EXPECT_NEAR(end.x, origin.x, 1e-5f);
  EXPECT_NEAR(end.y, origin.y + 0.5f, 1e-5f);
  scene.Destroy(b);
  Frame();
  // Once the child is destroyed the link reads as null and the length falls back to the 0.5 that
  // was set.
  EXPECT_EQ(boneA->child(), nullptr);
  EXPECT_FLOAT_EQ(boneA->localLength(), 0.5f);
}

TEST_F(BoneTest, SpriteMeshInstanceScrollsItsWrappedTexture) {
  // Top half red, bottom half blue; a 4 x 8 wall.
  GameObject* o = scene.CreateGameObject("relief");
  auto* wall = o->AddComponent<SpriteMeshInstance>();
  // 40 x 80 pixels at 10 pixels per unit give the 4 x 8 units expected below.
  wall->sprite = Sprite::FromAsset(
      WriteAsset("art/wall.svg", Svg(40, 80, "<rect width=\"40\" height=\"40\" fill=\"#ff0000\"/>"
                                             "<rect y=\"40\" width=\"40\" height=\"40\" fill=\"#0000ff\"/>")),
      10.0f);
  auto material = Material::Create("relief");
  wall->SetMaterial(material);
  EXPECT_EQ(wall->meshSize(), glm::vec2(4, 8));
  Image image = Frame();
  EXPECT_TRUE(Near(At(image, {0, 2, 0}), {1, 0, 0, 1}));
  material->SetTextureOffset("_MainTex", {0, 0.5f});  // half a turn: the halves swap
  wall->color = {1, 1, 1, 1};
  image = Frame();
  EXPECT_TRUE(Near(At(image, {0, 2, 0}), {0, 0, 1, 1}));
  EXPECT_TRUE(Near(At(image, {0, -2, 0}), {1, 0, 0, 1}));
  wall->color = {0.5f, 0.5f, 0.5f, 1};
  // The offset is still in force, so the lower half is red, and the colour multiplies it: 1 x 0.5
  // = 0.5.
  EXPECT_TRUE(Near(At(Frame(), {0, -2, 0}), {0.5f, 0, 0, 1}));
  const Bounds2 b = wall->bounds();
  EXPECT_FLOAT_EQ(b.max.x - b.min.x, 4.0f);
}

}  // namespace
}  // namespace engine::test
