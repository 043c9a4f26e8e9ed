// Immediate drawing for the UI, overlays and the content area.
#include <SDL.h>

#include "RenderFixture.h"
#include "platform/core/GameObject.h"
#include "platform/render/Painter.h"
#include "platform/render/Texture.h"

namespace engine::test {
namespace {

const glm::vec4 BLACK{0, 0, 0, 1};
const glm::vec4 RED{1, 0, 0, 1};
const glm::vec4 GREEN{0, 1, 0, 1};
const glm::vec4 BLUE{0, 0, 1, 1};

class PainterTest : public RenderFixture {
 protected:
  // An overlay that runs `draw`, and the frame it gives.
  Image Draw(std::function<void(Painter&)> draw) {
    // The overlay is removed again after one frame, so several calls in one test do not draw over
    // each other. The callback runs inside Frame, so it may capture the caller's locals by
    // reference.
    const auto id = system->AddOverlay(0, std::move(draw));
    Image image = Frame();
    system->RemoveOverlay(id);
    return image;
  }
  // A 100 x 50 texture, left half red and right half blue, so that a flip, a turn or a wrong
  // source rectangle shows in the colours.
  TexturePtr Halves() {
    return system->textures().Load(
        WriteAsset("art/halves.svg", Svg(100, 50, "<rect width=\"50\" height=\"50\" fill=\"#ff0000\"/>"
                                                  "<rect x=\"50\" width=\"50\" height=\"50\" fill=\"#0000ff\"/>")));
  }
};

TEST_F(PainterTest, FillsClipsAndNestsClips) {
  const Image image = Draw([](Painter& p) {
    EXPECT_EQ(p.OutputSize(), glm::ivec2(WIDTH, HEIGHT));
    // Clips are x, y, width and height in output pixels, with y going down. Each push narrows the
    // clip in force and each pop brings back the one before.
    p.PushClip({100, 100, 200, 200});
    p.PushClip({200, 0, 400, 400});  // intersected: (200, 100) to (300, 300)
    EXPECT_EQ(p.CurrentClip().x, 200);
    EXPECT_EQ(p.CurrentClip().w, 100);
    p.FillRect({0, 0, 540, 960}, RED);
    p.PopClip();
    // The 100 to 300 clip is still on the stack, so this one is already empty, as is the next
    // inside it. An empty clip must not be taken for no clip, or the green would cover the
    // picture.
    p.PushClip({0, 0, 10, 10});
    p.PushClip({500, 500, 10, 10});  // empty: draws nothing at all
    p.FillRect({0, 0, 540, 960}, GREEN);
    p.PopClip();
    p.PopClip();
    p.PopClip();
    // All three clips are popped, so this reaches the bottom left corner; half blue over black
    // gives 0.5.
    p.FillRect({0, 900, 540, 60}, {0, 0, 1, 0.5f});
  });
  EXPECT_TRUE(Near(image.Pixel(250, 200), RED));
  EXPECT_TRUE(Near(image.Pixel(150, 200), BLACK));
  EXPECT_TRUE(Near(image.Pixel(250, 350), BLACK));
  EXPECT_TRUE(Near(image.Pixel(5, 5), BLACK));
  EXPECT_TRUE(Near(image.Pixel(5, 950), {0, 0, 0.5f, 1}));
}

TEST_F(PainterTest, TexturesWithSourceRectFlipRotationAndColour) {
  const TexturePtr t = Halves();
  ASSERT_TRUE(t);
  // The source rectangle is in texture pixels: the blue half alone.
  const RectF right{50, 0, 50, 50};
  const Image image = Draw([&](Painter& p) {
    p.DrawTexture(*t, nullptr, {0, 0, 100, 50});
    p.DrawTexture(*t, nullptr, {0, 100, 100, 50}, glm::vec4(1), 0.0f, glm::vec2(0.5f), FlipMode::Horizontal);
    // Half a turn about the middle leaves the rectangle in place and swaps the halves.
    p.DrawTexture(*t, nullptr, {0, 200, 100, 50}, glm::vec4(1), 180.0f);
    p.DrawTexture(*t, &right, {200, 0, 50, 50});
    p.DrawTexture(*t, nullptr, {300, 0, 100, 50}, {0, 1, 1, 1});  // red x cyan = black
  });
  EXPECT_TRUE(Near(image.Pixel(25, 25), RED));
  EXPECT_TRUE(Near(image.Pixel(75, 25), BLUE));
  EXPECT_TRUE(Near(image.Pixel(25, 125), BLUE));
  EXPECT_TRUE(Near(image.Pixel(25, 225), BLUE));
  EXPECT_TRUE(Near(image.Pixel(225, 25), BLUE));
  EXPECT_TRUE(Near(image.Pixel(325, 25), BLACK));
  EXPECT_TRUE(Near(image.Pixel(375, 25), BLUE));
}

TEST_F(PainterTest, GeometryWithAndWithoutTexture) {
  const TexturePtr t = Halves();
  const PainterVertex quad[] = {
      {{0, 300}, glm::vec4(1), {0, 0}}, {{100, 300}, glm::vec4(1), {1, 0}},
      {{100, 350}, glm::vec4(1), {1, 1}}, {{0, 350}, glm::vec4(1), {0, 1}}};
  // Two triangles that share the diagonal from corner 0 to corner 2. An empty index list, as used
  // for the green triangle, takes the vertices in their order.
  const int indices[] = {0, 1, 2, 0, 2, 3};
  const PainterVertex tri[] = {{{200, 300}, GREEN}, {{300, 300}, GREEN}, {{200, 400}, GREEN}};
  const int bad[] = {0, 1, 9};
  const Image image = Draw([&](Painter& p) {
    p.DrawGeometry(t.get(), quad, indices);
    p.DrawGeometry(nullptr, tri, {});
    p.DrawGeometry(nullptr, tri, bad);  // an index past the end: dropped
  });
  EXPECT_TRUE(Near(image.Pixel(25, 325), RED));
  EXPECT_TRUE(Near(image.Pixel(75, 325), BLUE));
  EXPECT_TRUE(Near(image.Pixel(210, 310), GREEN));
  // Inside the triangle's bounding box but beyond its slanted edge, where x + y = 600; this point
  // has 680, the green one above 520.
  EXPECT_TRUE(Near(image.Pixel(290, 390), BLACK));
}

TEST_F(PainterTest, TextureFromASurface) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
  ASSERT_TRUE(s);
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 0, 255, 0, 255));
  TexturePtr t = system->textures().FromSurface(s, "label");
  // The surface goes before the texture is first drawn, so the texture must hold its own copy of
  // the pixels.
  SDL_FreeSurface(s);
  ASSERT_TRUE(t);
  EXPECT_EQ(t->size(), glm::ivec2(4, 4));
  EXPECT_TRUE(Near(Draw([&](Painter& p) { p.DrawTexture(*t, nullptr, {10, 10, 40, 40}); }).Pixel(30, 30), GREEN));
  EXPECT_FALSE(system->textures().FromSurface(nullptr, "none"));
}

// Lower orders run first and equal orders run as they were added. Changes made to the list by a
// running overlay must neither disturb that frame nor get lost.
TEST_F(PainterTest, OverlaysDrawInOrderAfterTheCamerasAndGoWithTheirOwner) {
  camera->backgroundColor = {1, 1, 1, 1};
  std::vector<int> order;
  GameObject* owner = scene.CreateGameObject("hud");
  system->AddOverlay(5, [&](Painter& p) {
    order.push_back(5);
    p.FillRect({0, 0, 10, 10}, BLUE);
  });
  system->AddOverlay(-1, [&](Painter& p) {
    order.push_back(-1);
    p.FillRect({0, 0, 10, 10}, RED);
  }, owner);
  // Declared before the callback, which captures it by reference; the id is in place by the time a
  // frame runs the callback.
  RenderSystem::OverlayId selfRemoving = 0;
  selfRemoving = system->AddOverlay(5, [&](Painter&) {
    order.push_back(6);
    // The callback goes on using its captures after this call, so removal must not destroy it
    // while it runs. The overlay added next must wait for the following frame, although its order
    // 0 is lower than 5.
    system->RemoveOverlay(selfRemoving);
    system->AddOverlay(0, [&](Painter&) { order.push_back(0); });
  });
  Image image = Frame();
  EXPECT_EQ(order, (std::vector<int>{-1, 5, 6}));
  // Order 5 painted over the red of order -1 on the same pixels.
  EXPECT_TRUE(Near(image.Pixel(5, 5), BLUE));
  EXPECT_TRUE(Near(image.Pixel(50, 50), {1, 1, 1, 1}));  // the camera drew first
  order.clear();
  scene.Destroy(owner);
  Frame();
  // Only the second frame after the destruction is checked. By then -1 has gone with its owner and
  // 6 has removed itself, while the 0 added during the first frame runs before 5.
  order.clear();
  Frame();
  EXPECT_EQ(order, (std::vector<int>{0, 5}));
}

TEST(Letterbox, ContentKeepsPortraitInsideBars) {
  struct Case {
    int w, h;
    RectI content;
  };
  // The content keeps 540 : 960 = 0.5625. For 200 x 300 the width is 168.75, rounded to 169, and
  // the 31 spare pixels are split with the left bar rounded down to 15. For 301 x 200, 112.5
  // becomes 113 and leaves 94 on each side.
  const Case cases[] = {
      {540, 960, {0, 0, 540, 960}},
      {1000, 960, {230, 0, 540, 960}},  // wide: bars left and right
      {540, 1200, {0, 120, 540, 960}},  // tall: bars above and below
      {1080, 1920, {0, 0, 1080, 1920}},
      {200, 300, {15, 0, 169, 300}},  // odd content width
      {301, 200, {94, 0, 113, 200}},
  };
  for (const Case& c : cases) {
    auto device = RenderDevice::CreateOffscreen(c.w, c.h);
    ASSERT_TRUE(device);
    EXPECT_EQ(device->ReadContent().width, c.content.w);  // reading back stays inside the picture
    const RectI r = device->ContentRect();
    EXPECT_EQ(r.x, c.content.x) << c.w << "x" << c.h;
    EXPECT_EQ(r.y, c.content.y);
    EXPECT_EQ(r.w, c.content.w);
    EXPECT_EQ(r.h, c.content.h);
  }
  // Drawing stays inside the content; the bars are black.
  auto device = RenderDevice::CreateOffscreen(1000, 960);
  Scene scene;
  auto* rs = scene.AddSystem<RenderSystem>(device);
  rs->SetBackground({1, 0, 0, 1});
  // Overlay coordinates start at the content's corner, so this rectangle runs past both sides of
  // the 540 wide content and would paint the bars if it were not cut.
  rs->AddOverlay(0, [](Painter& p) { p.FillRect({-100, 0, 2000, 100}, {0, 1, 0, 1}); });
  scene.Tick(1.0f / 60.0f);
  const Image content = device->ReadContent();
  ASSERT_EQ(content.width, 540);
  EXPECT_TRUE(Near(content.Pixel(0, 500), {1, 0, 0, 1}));
  EXPECT_TRUE(Near(content.Pixel(539, 50), {0, 1, 0, 1}));
  // An aspect of 0 makes the content the whole picture, so the bars can be read back. No new frame
  // is drawn, so these are still the pixels of the tick above, with the content at x 230 to 769.
  device->SetContentAspect(0.0f);
  const Image whole = device->ReadContent();
  ASSERT_EQ(whole.width, 1000);
  EXPECT_TRUE(Near(whole.Pixel(100, 50), {0, 0, 0, 1}));  // bar: the overlay did not spill
  EXPECT_TRUE(Near(whole.Pixel(240, 50), {0, 1, 0, 1}));
}

}  // namespace
}  // namespace engine::test
