// Pictures kept stretched to the size they are drawn at: the renderer's own scaled copy, made
// once per picture and size, the renderer's state left as it was, and let go with the picture.
#include <gtest/gtest.h>

#include <memory>
#include <random>

#include <SDL.h>

#include "platform/render/RenderDevice.h"
#include "platform/render/StretchedPictures.h"
#include "platform/render/Texture.h"
#include "SameOutput.h"

namespace engine {
namespace {

// The 31 x 19 rectangle at {5, 7} used below ends at x 36 and y 26, so it fits inside the 67 x 41
// output and is compared whole.
constexpr int W = 67, H = 41;
constexpr int TW = 13, TH = 9;

// Builds a picture of random pixels, alpha included. One seed gives the same pixels again, so two
// devices can each hold the same picture; an SDL texture works only with the renderer that made
// it.
std::shared_ptr<Texture> Noise(RenderDevice& d, unsigned seed) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, TW, TH, 32, SDL_PIXELFORMAT_ARGB8888);
  std::mt19937 rng(seed);
  std::uniform_int_distribution<Uint32> pixel;
  // The pitch is in bytes and may be wider than the row, so it is divided by 4 to step in whole
  // 32-bit pixels.
  for (int y = 0; y < TH; ++y)
    for (int x = 0; x < TW; ++x) static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x] = pixel(rng);
  SDL_Texture* t = SDL_CreateTextureFromSurface(d.renderer(), s);
  SDL_FreeSurface(s);
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  return std::make_shared<Texture>(d.weak_from_this(), t, TW, TH, "noise");
}

TEST(StretchedPictures, AreTheRenderersOwnScaledCopyAndLeaveItsStateAsItWas) {
  // One device draws through the cache, the other draws the same picture with plain SDL calls as
  // the reference.
  auto own = RenderDevice::CreateOffscreen(W, H), sdl = RenderDevice::CreateOffscreen(W, H);
  auto ownSource = Noise(*own, 3), sdlSource = Noise(*sdl, 3);
  // Only this source is dimmed; the reference stays at full alpha, so the match below expects a
  // copy that does not carry the 90.
  SDL_SetTextureAlphaMod(ownSource->sdlTexture(), 90);
  SDL_Renderer* r = own->renderer();
  // The 20 x 10 clip is smaller than the 31 x 19 copy, so a clip carried into the stretching would
  // cut the result.
  const SDL_Rect viewport{3, 4, 50, 30}, clip{1, 2, 20, 10};
  SDL_RenderSetViewport(r, &viewport);
  SDL_RenderSetClipRect(r, &clip);
  StretchedPictures pictures;
  const std::shared_ptr<Texture> stretched = pictures.Find(*own, ownSource, {31, 19});
  ASSERT_NE(stretched, nullptr);
  EXPECT_EQ(stretched->size(), glm::ivec2(31, 19));
  test::ExpectStateKept(r, viewport, clip, ownSource->sdlTexture(), 90);

  // Copied as it is, it shows what SDL's scaled copy of the picture shows.
  const SDL_Rect at{5, 7, 31, 19};
  // The reference device never had a viewport or clip, so both must be lifted here before the
  // outputs can be compared.
  SDL_RenderSetViewport(r, nullptr);
  SDL_RenderSetClipRect(r, nullptr);
  // Without blending the pixels replace what lies under them, so the mirrored pass can later reuse
  // the same rectangle.
  SDL_SetTextureBlendMode(stretched->sdlTexture(), SDL_BLENDMODE_NONE);
  SDL_RenderCopy(r, stretched->sdlTexture(), nullptr, &at);
  SDL_SetTextureBlendMode(sdlSource->sdlTexture(), SDL_BLENDMODE_NONE);
  SDL_RenderCopy(sdl->renderer(), sdlSource->sdlTexture(), nullptr, &at);
  test::ExpectSameOutput(*sdl, *own, "stretched");

  // Mirrored, it shows what SDL's mirrored copy shows.
  const std::shared_ptr<Texture> mirrored = pictures.Find(*own, ownSource, {31, 19}, true);
  ASSERT_NE(mirrored, nullptr);
  SDL_SetTextureBlendMode(mirrored->sdlTexture(), SDL_BLENDMODE_NONE);
  SDL_RenderCopy(r, mirrored->sdlTexture(), nullptr, &at);
  SDL_RenderCopyEx(sdl->renderer(), sdlSource->sdlTexture(), nullptr, &at, 0.0, nullptr, SDL_FLIP_HORIZONTAL);
  test::ExpectSameOutput(*sdl, *own, "mirrored");
}

TEST(StretchedPictures, AreMadeOncePerPictureAndSizeAndGoWithThePicture) {
  auto device = RenderDevice::CreateOffscreen(8, 8);
  StretchedPictures pictures;
  auto source = Noise(*device, 5);
  // Held weakly, so that only the cache can be keeping the copy alive once this statement ends.
  const std::weak_ptr<Texture> first = pictures.Find(*device, source, {20, 30});
  ASSERT_FALSE(first.expired());
  EXPECT_EQ(pictures.Find(*device, source, {20, 30}), first.lock());
  const auto other = pictures.Find(*device, source, {21, 30});
  ASSERT_NE(other, nullptr);
  EXPECT_NE(other, first.lock());
  const auto mirrored = pictures.Find(*device, source, {20, 30}, true);
  ASSERT_NE(mirrored, nullptr);
  EXPECT_NE(mirrored, first.lock());
  EXPECT_EQ(pictures.Find(*device, source, {20, 30}, true), mirrored);
  // Three keys so far: 20 x 30, 21 x 30, and 20 x 30 mirrored.
  EXPECT_EQ(pictures.size(), 3u);
  // The copies in other and mirrored are still held by the test, yet their entries must go too: it
  // is the source's end that counts.
  source.reset();
  auto next = Noise(*device, 7);
  ASSERT_NE(pictures.Find(*device, next, {20, 30}), nullptr);
  EXPECT_EQ(pictures.size(), 1u);  // the first picture's went with it
  EXPECT_TRUE(first.expired());
  // None of these sizes repeats, so the loop asks for more entries than the limit allows, and the
  // count is checked after each one.
  for (int i = 0; i < static_cast<int>(StretchedPictures::MAX_ENTRIES) + 3; ++i) {
    pictures.Find(*device, next, {10 + i, 10});
    EXPECT_LE(pictures.size(), StretchedPictures::MAX_ENTRIES);
  }
}

TEST(StretchedPictures, RefuseASizeTooLargeToKeep) {
  auto device = RenderDevice::CreateOffscreen(8, 8);
  StretchedPictures pictures;
  auto source = Noise(*device, 9);
  // A refusal is a null result, whether for too many pixels, an empty side or no source at all.
  EXPECT_EQ(pictures.Find(*device, source, {1024, 1024}), nullptr);
  EXPECT_EQ(pictures.Find(*device, source, {0, 10}), nullptr);
  EXPECT_EQ(pictures.Find(*device, nullptr, {10, 10}), nullptr);
}

}  // namespace
}  // namespace engine
