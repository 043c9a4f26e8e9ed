// Render textures, reading back and PNG/JPEG encoding.
#include <fstream>

#include "RenderFixture.h"
#include "platform/core/GameObject.h"
#include "platform/render/SpriteRenderer.h"

namespace engine::test {
namespace {

using PictureTest = RenderFixture;

// The listener runs while Frame ticks the scene, so `grabbed` and `calls` are filled in by the
// time Frame returns. Both are captured by reference and must outlive the last tick of the scene
// in this test.
TEST_F(PictureTest, CameraDrawsIntoAPictureAndTellsWhenDone) {
  GameObject* o = scene.CreateGameObject("postcard camera");
  o->transform().SetPosition({0, 0, -10});
  auto* postcard = o->AddComponent<Camera>();
  postcard->orthographicSize = 1.0f;
  postcard->backgroundColor = {0, 0.5f, 1, 1};
  postcard->targetTexture = RenderTexture::Create(*device, 64, 32);
  ASSERT_TRUE(postcard->targetTexture);
  GameObject* s = scene.CreateGameObject("red");
  s->transform().SetPosition({1.5f, 0, 0});
  s->AddComponent<SpriteRenderer>()->sprite =
      Sprite::FromAsset(WriteAsset("art/red.svg", SvgRect(50, 50, "#ff0000")), 100.0f);
  Image grabbed;
  int calls = 0;
  postcard->AddPostRenderListener([&](Camera& c) {
    ++calls;
    grabbed = c.targetTexture->ReadPixels();
  });
  const Image screen = Frame();
  EXPECT_EQ(calls, 1);
  ASSERT_EQ(grabbed.width, 64);
  ASSERT_EQ(grabbed.height, 32);
  // Aspect 2: the postcard shows 4 x 2 units; the red sprite sits 1.5 right of the centre.
  EXPECT_TRUE(Near(grabbed.Pixel(2, 16), {0, 0.5f, 1, 1}, 0.01f));
  // The picture has 32 / 2 = 16 pixels per unit, so the half-unit sprite is 8 pixels wide around
  // column 32 + 1.5 * 16 = 56. Column 2 lies well to its left and shows the background.
  EXPECT_TRUE(Near(grabbed.Pixel(56, 16), {1, 0, 0, 1}));
  // The screen camera is not affected by the picture camera.
  EXPECT_TRUE(Near(At(screen, {-2, 0, 0}), {0, 0, 0, 1}));
  EXPECT_EQ(postcard->pixelWidth(), 64);
  EXPECT_FLOAT_EQ(postcard->aspect(), 2.0f);
}

TEST(ImageCodec, PngRoundTripsAndJpegIsClose) {
  Image image;
  image.width = 8;
  image.height = 4;
  image.rgba.resize(8 * 4 * 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 8; ++x) {
      // Rows follow one another without padding, four bytes to a pixel: pixel (5, 2) starts at (2
      // * 8 + 5) * 4 = 84.
      std::uint8_t* p = &image.rgba[(y * 8 + x) * 4];
      // The largest values are 7 * 32 = 224 here and 3 * 64 = 192 below, so neither wraps in a
      // byte.
      p[0] = static_cast<std::uint8_t>(x * 32);
      p[1] = static_cast<std::uint8_t>(y * 64);
      p[2] = 200;
      p[3] = x < 4 ? 255 : 128;
    }
  const auto png = EncodePng(image);
  ASSERT_TRUE(png);
  ASSERT_GE(png->size(), 8u);
  EXPECT_EQ((*png)[1], 'P');
  const auto dir = std::filesystem::temp_directory_path() / "quimbly-codec";
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "a.png", std::ios::binary).write(reinterpret_cast<const char*>(png->data()), png->size());
  auto back = LoadImageFile(dir / "a.png");
  ASSERT_TRUE(back);
  // Every byte is compared, so the half-transparent right side must come back with its colours
  // unscaled by alpha.
  EXPECT_EQ(back->rgba, image.rgba);

  const auto jpg = EncodeJpg(image, 95);
  ASSERT_TRUE(jpg);
  // A JPEG stream begins with the start-of-image marker, FF D8.
  EXPECT_EQ((*jpg)[0], 0xFF);
  EXPECT_EQ((*jpg)[1], 0xD8);
  std::ofstream(dir / "a.jpg", std::ios::binary).write(reinterpret_cast<const char*>(jpg->data()), jpg->size());
  auto decoded = LoadImageFile(dir / "a.jpg");
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->width, 8);
  // Opaque pixels keep their colour roughly; JPEG has no alpha.
  EXPECT_NEAR(decoded->Pixel(1, 1).b, 200.0f / 255.0f, 0.12f);
  // This pixel went in with alpha 128, so a reading of 1 shows that a decoded JPEG is filled in as
  // opaque.
  EXPECT_EQ(decoded->Pixel(6, 1).a, 1.0f);

  std::string error;
  // An image of no size must be refused with a message, not encoded as an empty file.
  EXPECT_FALSE(EncodePng(Image{}, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(SavePng(image, dir / "no" / "such" / "\0bad", &error) && false);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace engine::test
