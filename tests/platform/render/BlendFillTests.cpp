// The off-screen picture's own blended fill against SDL's: the same bytes for every alpha, over
// any picture, inside the viewport and the clip.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include <SDL.h>

#include "platform/render/RenderDevice.h"
#include "SameOutput.h"

namespace engine {
namespace {

constexpr int W = 67, H = 41;  // odd sizes: rows end between groups of pixels

// Two off-screen devices holding the same noisy picture.
struct Pair {
  std::shared_ptr<RenderDevice> sdl = RenderDevice::CreateOffscreen(W, H);
  std::shared_ptr<RenderDevice> own = RenderDevice::CreateOffscreen(W, H);

  // Both devices must start from identical pixels, so each pixel is written as a 1 x 1 fill with
  // the same four random bytes on both. The seed fixes the picture, which makes a failure
  // repeatable.
  explicit Pair(unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) {
        const SDL_Rect px{x, y, 1, 1};
        // Drawn once per pixel, outside the device loop; drawing inside it would give the two
        // devices different pictures.
        const int r = byte(rng), g = byte(rng), b = byte(rng), a = byte(rng);
        for (auto* d : {sdl.get(), own.get()}) {
          // With blending off the fill stores r, g, b and a as they are, so the starting alpha
          // varies too.
          SDL_SetRenderDrawBlendMode(d->renderer(), SDL_BLENDMODE_NONE);
          SDL_SetRenderDrawColor(d->renderer(), r, g, b, a);
          SDL_RenderFillRect(d->renderer(), &px);
        }
      }
    // Fill sets only the colour, so SDL's side depends on this mode staying set.
    for (auto* d : {sdl.get(), own.get()}) SDL_SetRenderDrawBlendMode(d->renderer(), SDL_BLENDMODE_BLEND);
  }

  // Takes coordinates as SDL does, relative to the viewport. FillBlended must also report that it
  // did the fill; the assertion leaves only this method, so the calling test goes on.
  void Fill(const SDL_Rect& rect, SDL_Color c) {
    SDL_SetRenderDrawColor(sdl->renderer(), c.r, c.g, c.b, c.a);
    SDL_RenderFillRect(sdl->renderer(), &rect);
    ASSERT_TRUE(own->FillBlended(rect.x, rect.y, rect.w, rect.h, c.r, c.g, c.b, c.a));
  }

  void ExpectSame(const std::string& what) { test::ExpectSameOutput(*sdl, *own, what); }
};

TEST(BlendFill, GivesSdlsBytesForEveryAlpha) {
  std::mt19937 rng(5);
  std::uniform_int_distribution<int> byte(0, 255);
  // One pair takes all 256 fills, so each blends over the result of those before it and a wrong
  // byte can carry on to the comparison at the end.
  Pair pair(1);
  for (int a = 0; a <= 255; ++a) {
    const SDL_Color c{static_cast<Uint8>(byte(rng)), static_cast<Uint8>(byte(rng)), static_cast<Uint8>(byte(rng)),
                      static_cast<Uint8>(a)};
    // x runs from -3 to 68 on a picture 67 wide, so both sides are cut. The top moves between rows
    // 0 and 6 and the height is 20, so rows from 26 down must keep their noise.
    pair.Fill({-3, a % 7, W + 5, H / 2}, c);  // partly off the picture
  }
  pair.ExpectSame("256 fills");
}

TEST(BlendFill, StaysInTheViewportAndTheClip) {
  struct Case {
    const char* what;
    SDL_Rect viewport;  // w 0: none
    SDL_Rect clip;      // w 0: none
    SDL_Rect fill;
  };
  const Case cases[] = {
      {"viewport", {5, 3, 40, 30}, {0, 0, 0, 0}, {-10, -10, 100, 100}},
      {"clip", {0, 0, 0, 0}, {7, 9, 13, 5}, {0, 0, W, H}},
      {"clip inside a viewport", {4, 4, 50, 30}, {2, 3, 60, 10}, {1, 1, 30, 30}},
      {"clip and fill apart", {0, 0, 0, 0}, {0, 0, 10, 10}, {20, 20, 5, 5}},
  };
  for (const Case& c : cases) {
    Pair pair(2);
    for (auto* d : {pair.sdl.get(), pair.own.get()}) {
      SDL_RenderSetViewport(d->renderer(), c.viewport.w ? &c.viewport : nullptr);
      SDL_RenderSetClipRect(d->renderer(), c.clip.w ? &c.clip : nullptr);
    }
    pair.Fill(c.fill, {200, 30, 90, 150});
    pair.ExpectSame(c.what);
  }
}

TEST(BlendFill, DeclinesARenderTexture) {
  auto device = RenderDevice::CreateOffscreen(8, 8);
  SDL_Texture* layer =
      SDL_CreateTexture(device->renderer(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, 8, 8);
  ASSERT_NE(layer, nullptr);
  SDL_SetRenderTarget(device->renderer(), layer);
  // With a texture as the target FillBlended must return false, which tells the caller that it did
  // not do the fill.
  EXPECT_FALSE(device->FillBlended(0, 0, 8, 8, 1, 2, 3, 4));
  SDL_SetRenderTarget(device->renderer(), nullptr);
  SDL_DestroyTexture(layer);
}

}  // namespace
}  // namespace engine
