#include "RenderFixture.h"
#include "platform/core/GameObject.h"
#include "platform/render/SpriteMask.h"
#include "platform/render/SpriteRenderer.h"

namespace engine::test {
namespace {

const glm::vec4 BLACK{0, 0, 0, 1};
const glm::vec4 RED{1, 0, 0, 1};
const glm::vec4 GREY{0.5f, 0.5f, 0.5f, 1};

// A grey background, a red square over it (4 x 4 units) and a round mask (2 units wide) at
// (-1, 0), so the mask covers the square's left part only.
class MaskTest : public RenderFixture {
 protected:
  MaskTest() {
    camera->backgroundColor = GREY;
    GameObject* s = scene.CreateGameObject("square");
    square = s->AddComponent<SpriteRenderer>();
    square->sprite = Sprite::FromAsset(WriteAsset("art/red.svg", SvgRect(100, 100, "#ff0000")), 25.0f);
    square->sortingOrder = 0;
    GameObject* m = scene.CreateGameObject("mask");
    m->transform().SetPosition({-1.0f, 0.0f, 0.0f});
    mask = m->AddComponent<SpriteMask>();
    mask->sprite = Sprite::FromAsset(
        WriteAsset("art/disc.svg", Svg(100, 100, "<circle cx=\"50\" cy=\"50\" r=\"50\" fill=\"#fff\"/>")), 50.0f);
  }
  SpriteRenderer* square;
  SpriteMask* mask;
};

TEST_F(MaskTest, InsideOutsideAndNone) {
  struct Case {
    SpriteMaskInteraction interaction;
    glm::vec4 inMask, outOfMask;
  };
  const Case cases[] = {
      {SpriteMaskInteraction::None, RED, RED},
      {SpriteMaskInteraction::VisibleInsideMask, RED, GREY},
      {SpriteMaskInteraction::VisibleOutsideMask, GREY, RED},
  };
  for (const Case& c : cases) {
    square->maskInteraction = c.interaction;
    const Image image = Frame();
    EXPECT_TRUE(Near(At(image, {-1.0f, 0.0f, 0}), c.inMask)) << static_cast<int>(c.interaction);
    EXPECT_TRUE(Near(At(image, {1.5f, 0.0f, 0}), c.outOfMask)) << static_cast<int>(c.interaction);
    // The mask is round: its bounding square's corner is not covered.
    EXPECT_TRUE(Near(At(image, {-1.9f, 0.9f, 0}), c.outOfMask)) << static_cast<int>(c.interaction);
    // Nothing outside the square changes.
    EXPECT_TRUE(Near(At(image, {-3.0f, 0.0f, 0}), GREY));
  }
}

TEST_F(MaskTest, CustomRangeActsOnlyOnItsOrders) {
  square->maskInteraction = SpriteMaskInteraction::VisibleInsideMask;
  // (back, front] = (-1, 0]: the square at order 0 is masked.
  mask->SetRange(-1, 0);
  EXPECT_TRUE(Near(At(Frame(), {1.5f, 0, 0}), GREY));
  // Out of range: no mask acts on it, and "inside" of no mask shows nothing.
  square->sortingOrder = 1;
  Image image = Frame();
  EXPECT_TRUE(Near(At(image, {1.5f, 0, 0}), GREY));
  EXPECT_TRUE(Near(At(image, {-1.0f, 0, 0}), GREY));
  square->maskInteraction = SpriteMaskInteraction::VisibleOutsideMask;
  EXPECT_TRUE(Near(At(Frame(), {-1.0f, 0, 0}), RED));
  EXPECT_TRUE(mask->Affects(0, 0));
  EXPECT_FALSE(mask->Affects(0, -1));
  EXPECT_FALSE(mask->Affects(0, 1));
  EXPECT_TRUE(mask->Affects(-1, 5) == false);
}

TEST_F(MaskTest, DisabledMaskAndHalfTransparentContent) {
  square->maskInteraction = SpriteMaskInteraction::VisibleInsideMask;
  square->color = {1, 1, 1, 0.5f};
  Image image = Frame();
  // Half red over grey inside; the grey stays outside.
  EXPECT_TRUE(Near(At(image, {-1.0f, 0, 0}), {0.75f, 0.25f, 0.25f, 1}, 0.04f));
  EXPECT_TRUE(Near(At(image, {1.5f, 0, 0}), GREY));
  mask->SetEnabled(false);
  image = Frame();
  EXPECT_TRUE(Near(At(image, {-1.0f, 0, 0}), GREY));
}

TEST_F(MaskTest, MasksWorkInARenderTexture) {
  square->maskInteraction = SpriteMaskInteraction::VisibleInsideMask;
  camera->targetTexture = RenderTexture::Create(*device, 270, 480);
  ASSERT_TRUE(camera->targetTexture);
  Frame();
  const Image picture = camera->targetTexture->ReadPixels();
  ASSERT_EQ(picture.width, 270);
  auto at = [&](glm::vec3 w) {
    const glm::vec3 s = camera->WorldToScreenPoint(w);
    return picture.Pixel(static_cast<int>(s.x), static_cast<int>(480 - s.y));
  };
  EXPECT_TRUE(Near(at({-1.0f, 0, 0}), RED));
  EXPECT_TRUE(Near(at({1.5f, 0, 0}), GREY));
}

}  // namespace
}  // namespace engine::test
