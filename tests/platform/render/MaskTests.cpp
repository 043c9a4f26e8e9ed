#include <algorithm>
#include <cstdlib>

#include "RenderFixture.h"
#include "common/LeaksUnchecked.h"
#include "platform/core/GameObject.h"
#include "platform/render/Material.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/SpriteMask.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Window.h"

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

// A GL window of SDL's off-screen video (where Mesa is installed), made before the scene.
struct GlWindow {
  GlWindow() {
    WindowOptions options;
    options.vsync = false;
    std::string error;
    window = Window::Create(options, &error);
  }
  std::shared_ptr<RenderDevice> GlDevice() const {
    return window && window->device().customBlending() ? window->sharedDevice() : nullptr;
  }
  quimbly::test::LeaksUnchecked unchecked;
  std::unique_ptr<Window> window;
};

int LargestDifference(const Image& a, const Image& b) {
  if (a.rgba.size() != b.rgba.size() || a.rgba.empty()) return 256;
  int worst = 0;
  for (std::size_t i = 0; i < a.rgba.size(); ++i) worst = std::max(worst, std::abs(a.rgba[i] - b.rgba[i]));
  return worst;
}

// The GL composes masked groups with its own blend equations; the pictures must be those of the
// general layers. The same scene as MaskTest, then more to it case by case.
class GlMaskTest : private GlWindow, public RenderFixture {
 protected:
  GlMaskTest() : RenderFixture(GlDevice()) {
    camera->backgroundColor = GREY;
    square = AddSquare("square", "art/red.svg", "#ff0000", {0.0f, 0.0f});
    square->maskInteraction = SpriteMaskInteraction::VisibleOutsideMask;
    AddMask({-1.0f, 0.0f});
  }
  SpriteRenderer* AddSquare(const char* name, const char* asset, const char* fill, glm::vec2 at) {
    GameObject* s = scene.CreateGameObject(name);
    s->transform().SetPosition({at.x, at.y, 0.0f});
    auto* r = s->AddComponent<SpriteRenderer>();
    r->sprite = Sprite::FromAsset(WriteAsset(asset, SvgRect(100, 100, fill)), 25.0f);
    return r;
  }
  SpriteMask* AddMask(glm::vec2 at) {
    GameObject* m = scene.CreateGameObject("mask");
    m->transform().SetPosition({at.x, at.y, 0.0f});
    auto* mask = m->AddComponent<SpriteMask>();
    mask->sprite = Sprite::FromAsset(
        WriteAsset("art/disc.svg", Svg(100, 100, "<circle cx=\"50\" cy=\"50\" r=\"50\" fill=\"#fff\"/>")), 50.0f);
    return mask;
  }
  // The frame drawn, or the camera's render texture when it has one.
  Image Picture() {
    Image screen = Frame();
    return camera->targetTexture ? camera->targetTexture->ReadPixels() : screen;
  }
  SpriteRenderer* square;
};

TEST_F(GlMaskTest, BlendedLooksLikeTheLayers) {
  if (!device->customBlending()) GTEST_SKIP() << "no GL renderer here";
  SpriteRenderer* green = nullptr;
  SpriteRenderer* blue = nullptr;
  struct Case {
    const char* name;
    std::function<void()> change;  // on top of the cases before
  };
  const Case cases[] = {
      {"one mask", [] {}},
      {"two overlapping masks", [&] { AddMask({-0.4f, 1.0f}); }},
      {"half transparent parts", [&] {
         square->color = {1, 1, 1, 0.5f};
         green = AddSquare("green", "art/green.svg", "#00ff00", {-0.5f, -0.5f});
         green->color = {1, 1, 1, 0.5f};
         green->maskInteraction = SpriteMaskInteraction::VisibleOutsideMask;
       }},
      {"a second group over the first", [&] {
         // Order 1 has a mask of its own as well: a group of other masks, drawn right after.
         blue = AddSquare("blue", "art/blue.svg", "#0000ff", {0.8f, 0.8f});
         blue->sortingOrder = 1;
         blue->color = {1, 1, 1, 0.7f};
         blue->maskInteraction = SpriteMaskInteraction::VisibleOutsideMask;
         AddMask({1.5f, 1.5f})->SetRange(0, 1);
       }},
      {"a plain sprite between the groups", [&] {
         AddSquare("plain", "art/white.svg", "#ffffff", {2.5f, -2.2f})->color = {1, 1, 1, 0.5f};
       }},
      {"a part that adds", [&] {
         green->materials = {Material::Create("adds")};
         green->materials[0]->blend = BlendMode::Additive;
       }},
      {"a part that adds in the second group", [&] {
         green->materials.clear();
         blue->materials = {Material::Create("adds")};
         blue->materials[0]->blend = BlendMode::Additive;
       }},
      {"in a render texture", [&] { camera->targetTexture = RenderTexture::Create(*device, 270, 480); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.change();
    device->SetCustomBlending(true);
    const Image blended = Picture();
    device->SetCustomBlending(false);
    const Image layered = Picture();
    EXPECT_LE(LargestDifference(blended, layered), 2);
    if (!camera->targetTexture) {
      // Masked where the disc is, shown beside it.
      EXPECT_TRUE(Near(At(blended, {-1.0f, 0.0f, 0}), GREY));
      EXPECT_FALSE(Near(At(blended, {1.5f, 0.0f, 0}), GREY));
    }
  }
}

}  // namespace
}  // namespace engine::test
