// A texture's pixel runs blended onto the off-screen picture against SDL's own modulated copy:
// the same bytes for faded and tinted copies, of any part of the texture, inside the viewport
// and the clip; and the cache that keeps the runs lets them go with their texture.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include <SDL.h>

#include "platform/render/PixelRuns.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/Texture.h"
#include "SameOutput.h"

namespace engine {
namespace {

constexpr int W = 67, H = 41;    // odd sizes: rows end between groups of pixels
constexpr int TW = 29, TH = 23;  // the texture

// Fills the output with one random colour per pixel, the same for the same seed. Blending is off
// while it draws so that the random alpha is stored as it is instead of being mixed with what was
// there; it is turned on again for the copies that follow.
void Noise(RenderDevice& d, unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> byte(0, 255);
  SDL_SetRenderDrawBlendMode(d.renderer(), SDL_BLENDMODE_NONE);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      const SDL_Rect px{x, y, 1, 1};
      SDL_SetRenderDrawColor(d.renderer(), byte(rng), byte(rng), byte(rng), byte(rng));
      SDL_RenderFillRect(d.renderer(), &px);
    }
  SDL_SetRenderDrawBlendMode(d.renderer(), SDL_BLENDMODE_BLEND);
}

// A picture of pebbles: half of it clear (or `clear` quarters of it), some pixels opaque, the
// rest in between.
SDL_Texture* Pebbles(RenderDevice& d, unsigned seed, int clear = 2) {
  // The pixels are written straight into the surface, whose pitch counts bytes and may include
  // padding, hence the row stride of pitch / 4 rather than TW.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, TW, TH, 32, SDL_PIXELFORMAT_ARGB8888);
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> byte(0, 255), kind(0, 3);
  for (int y = 0; y < TH; ++y)
    for (int x = 0; x < TW; ++x) {
      const int k = kind(rng);
      // With `clear` 2, kinds 0 and 1 are clear, 2 is opaque and 3 gets a random alpha. With 3,
      // only kind 3 can show; with 1, kinds 1 and 3 are random and 2 is opaque. A random alpha can
      // itself be 0.
      const Uint32 a = k < clear ? 0u : (k % 2 == 0 ? 255u : static_cast<Uint32>(byte(rng)));
      // Clear pixels keep a colour: only their alpha may decide.
      static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x] =
          (a << 24) | (static_cast<Uint32>(byte(rng)) << 16) | (static_cast<Uint32>(byte(rng)) << 8) |
          static_cast<Uint32>(byte(rng));
    }
  SDL_Texture* t = SDL_CreateTextureFromSurface(d.renderer(), s);
  // The texture has its own copy of the pixels by now. The caller takes over the texture.
  SDL_FreeSurface(s);
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  return t;
}

// The same picture on two devices; one copies through SDL, the other blends the runs.
struct Pair {
  std::shared_ptr<RenderDevice> sdl = RenderDevice::CreateOffscreen(W, H);
  std::shared_ptr<RenderDevice> own = RenderDevice::CreateOffscreen(W, H);
  SDL_Texture* sdlTexture = nullptr;
  PixelRuns runs;

  // Both devices get the same noise and the same pebbles, so a later difference can come only from
  // the way the copies are drawn. Reading the runs must not disturb the noise on `own` either, or
  // the comparison fails.
  explicit Pair(unsigned seed) {
    Noise(*sdl, seed);
    Noise(*own, seed);
    sdlTexture = Pebbles(*sdl, seed + 1);
    SDL_Texture* ownTexture = Pebbles(*own, seed + 1);
    EXPECT_TRUE(ReadPixelRuns(own->renderer(), ownTexture, TW, TH, runs));
    // Copy uses the runs after this, so they have to hold pixels of their own and not refer to the
    // texture.
    SDL_DestroyTexture(ownTexture);
  }
  // The body runs before the members are destroyed, so the texture goes while its renderer still
  // exists.
  ~Pair() { SDL_DestroyTexture(sdlTexture); }

  // SDL takes the modulation as state of the texture, CopyBlended as arguments. A copy that
  // CopyBlended declines fails the test here, before the pictures are compared.
  void Copy(const SDL_Rect& src, const SDL_Rect& dst, SDL_Color mod) {
    SDL_SetTextureColorMod(sdlTexture, mod.r, mod.g, mod.b);
    SDL_SetTextureAlphaMod(sdlTexture, mod.a);
    SDL_RenderCopy(sdl->renderer(), sdlTexture, &src, &dst);
    ASSERT_TRUE(own->CopyBlended(runs, src, dst, mod.r, mod.g, mod.b, mod.a));
  }
  void ExpectSame(const std::string& what) { test::ExpectSameOutput(*sdl, *own, what); }
};

TEST(PixelRuns, KeepOnlyThePixelsThatAreNotClear) {
  auto device = RenderDevice::CreateOffscreen(8, 8);
  SDL_Texture* t = Pebbles(*device, 3);
  PixelRuns runs;
  ASSERT_TRUE(ReadPixelRuns(device->renderer(), t, TW, TH, runs));
  SDL_DestroyTexture(t);
  // One entry for each of the 23 rows and one more: 24.
  ASSERT_EQ(runs.rowStart.size(), static_cast<std::size_t>(TH) + 1);
  std::size_t covered = 0;
  for (const PixelRuns::Run& run : runs.runs) {
    EXPECT_GT(run.length, 0);
    covered += static_cast<std::size_t>(run.length);
    for (int i = 0; i < run.length; ++i) EXPECT_NE(runs.pixels[run.first + i] >> 24, 0u);
  }
  // Equal sums mean that no pixel is stored outside the runs; the loop above has shown that none
  // of those inside has alpha 0 in its top byte.
  EXPECT_EQ(covered, runs.pixels.size());
  EXPECT_LT(covered, static_cast<std::size_t>(TW) * TH);  // about half the pebbles' pixels are clear
}

TEST(PixelRuns, GiveSdlsBytesForFadedAndTintedCopies) {
  struct Case {
    const char* what;
    SDL_Color mod;
  };
  const Case cases[] = {
      {"faded", {255, 255, 255, 100}}, {"nearly gone", {255, 255, 255, 1}}, {"nearly whole", {255, 255, 255, 254}},
      {"tinted", {200, 40, 255, 255}}, {"tinted and faded", {17, 230, 128, 77}}, {"black", {0, 0, 0, 255}},
      {"as it is (SDL's other blend)", {255, 255, 255, 255}},
  };
  for (const Case& c : cases) {
    Pair pair(7);
    // The three copies do not overlap: this one covers rows 2 to 24 left of column 32, the next
    // starts at column 40 and the last at row 31. Each therefore blends onto untouched noise.
    pair.Copy({0, 0, TW, TH}, {3, 2, TW, TH}, c.mod);
    pair.Copy({5, 4, 11, 13}, {40, 20, 11, 13}, c.mod);  // a part of it
    // Six columns fall off the left edge, and of the 23 rows just the first 10 fit, on rows 31 to
    // 40.
    pair.Copy({0, 0, TW, TH}, {-6, H - 10, TW, TH}, c.mod);  // partly off the picture
    pair.ExpectSame(c.what);
  }
}

TEST(PixelRuns, StayInTheViewportAndTheClip) {
  struct Case {
    const char* what;
    SDL_Rect viewport;  // w 0: none
    SDL_Rect clip;      // w 0: none
    SDL_Rect dst;
  };
  // SDL places both the copy and the clip relative to the viewport. In the third case the viewport
  // starts at (4, 4), so the copy starts at (5, 5) and the clip at (6, 7): columns 6 to 33 and
  // rows 7 to 16 of the picture are drawn.
  const Case cases[] = {
      {"viewport", {5, 3, 40, 30}, {0, 0, 0, 0}, {-4, -3, TW, TH}},
      {"clip", {0, 0, 0, 0}, {7, 9, 13, 5}, {2, 2, TW, TH}},
      {"clip inside a viewport", {4, 4, 50, 30}, {2, 3, 60, 10}, {1, 1, TW, TH}},
      {"clip and copy apart", {0, 0, 0, 0}, {0, 0, 10, 10}, {20, 15, TW, TH}},
  };
  for (const Case& c : cases) {
    // A new pair for each case, since comparing the outputs resets the viewport and the clip on
    // both devices.
    Pair pair(11);
    for (auto* d : {pair.sdl.get(), pair.own.get()}) {
      SDL_RenderSetViewport(d->renderer(), c.viewport.w ? &c.viewport : nullptr);
      SDL_RenderSetClipRect(d->renderer(), c.clip.w ? &c.clip : nullptr);
    }
    // When the clip and the copy lie apart nothing is drawn, yet CopyBlended must still report the
    // copy as done, or Copy fails.
    pair.Copy({0, 0, TW, TH}, c.dst, {255, 255, 255, 150});
    pair.ExpectSame(c.what);
  }
}

TEST(PixelRuns, DeclineScaledCopiesAndRenderTextures) {
  Pair pair(13);
  EXPECT_FALSE(pair.own->CopyBlended(pair.runs, {0, 0, TW, TH}, {0, 0, TW * 2, TH}, 255, 255, 255, 100));
  EXPECT_FALSE(pair.own->CopyBlended(pair.runs, {10, 0, TW, TH}, {0, 0, TW, TH}, 255, 255, 255, 100));  // past its edge
  SDL_Texture* layer =
      SDL_CreateTexture(pair.own->renderer(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, 8, 8);
  ASSERT_NE(layer, nullptr);
  // The copy below is unscaled and inside the texture, so the render target is what makes
  // CopyBlended decline it.
  SDL_SetRenderTarget(pair.own->renderer(), layer);
  EXPECT_FALSE(pair.own->CopyBlended(pair.runs, {0, 0, 4, 4}, {0, 0, 4, 4}, 255, 255, 255, 100));
  // Drawing goes back to the output before the layer is destroyed.
  SDL_SetRenderTarget(pair.own->renderer(), nullptr);
  SDL_DestroyTexture(layer);
}

TEST(PixelRuns, ReadingThemLeavesTheTargetAsItWas) {
  auto device = RenderDevice::CreateOffscreen(W, H);
  Noise(*device, 17);
  SDL_Renderer* r = device->renderer();
  const SDL_Rect viewport{3, 4, 50, 30}, clip{1, 2, 20, 10};
  SDL_RenderSetViewport(r, &viewport);
  SDL_RenderSetClipRect(r, &clip);
  const std::vector<std::uint8_t> before = test::WholeOutput(*device);
  // WholeOutput has just reset both, so they are set again for the reading to preserve.
  SDL_RenderSetViewport(r, &viewport);
  SDL_RenderSetClipRect(r, &clip);
  SDL_Texture* t = Pebbles(*device, 19);
  // Any value but the default 255 serves: a modulation that the reading changed and did not put
  // back would show.
  SDL_SetTextureAlphaMod(t, 90);
  PixelRuns runs;
  ASSERT_TRUE(ReadPixelRuns(r, t, TW, TH, runs));
  // This has to come before the second WholeOutput, which resets the viewport and the clip.
  test::ExpectStateKept(r, viewport, clip, t, 90);
  SDL_DestroyTexture(t);
  EXPECT_EQ(test::WholeOutput(*device), before);
}

TEST(PixelRunsCache, GivesUnfadedCopiesOnlyTheSparseRunsReadAlready) {
  auto device = RenderDevice::CreateOffscreen(8, 8);
  PixelRunsCache cache;
  // About three quarters of this texture's pixels are clear, against one quarter of the dense
  // one's, which places them on either side of what FindSparse accepts.
  auto sparse = std::make_shared<Texture>(device->weak_from_this(), Pebbles(*device, 37, 3), TW, TH, "sparse");
  auto dense = std::make_shared<Texture>(device->weak_from_this(), Pebbles(*device, 41, 1), TW, TH, "dense");
  EXPECT_EQ(cache.FindSparse(sparse), nullptr);  // nothing read for an unfaded copy
  EXPECT_EQ(cache.size(), 0u);
  const PixelRuns* runs = cache.Find(device->renderer(), sparse);
  ASSERT_NE(runs, nullptr);
  EXPECT_EQ(cache.FindSparse(sparse), runs);
  ASSERT_NE(cache.Find(device->renderer(), dense), nullptr);
  EXPECT_EQ(cache.FindSparse(dense), nullptr);  // SDL's own blend is quicker over most pixels
}

TEST(PixelRunsCache, ReadsATextureOnceAndLetsItGoWithIt) {
  auto device = RenderDevice::CreateOffscreen(8, 8);
  PixelRunsCache cache;
  auto texture = std::make_shared<Texture>(device->weak_from_this(), Pebbles(*device, 23), TW, TH, "pebbles");
  const PixelRuns* first = cache.Find(device->renderer(), texture);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(cache.Find(device->renderer(), texture), first);
  EXPECT_EQ(cache.size(), 1u);
  // The cache must not keep the texture alive. From here on `first` may dangle, as its entry goes
  // at the latest with the next Find.
  texture.reset();
  auto other = std::make_shared<Texture>(device->weak_from_this(), Pebbles(*device, 29), TW, TH, "other");
  ASSERT_NE(cache.Find(device->renderer(), other), nullptr);
  EXPECT_EQ(cache.size(), 1u);  // the first went with its texture
  // Each `more` is released at the end of its turn while `other` lives on, so the size is checked
  // with both in use, for two textures more than the cache may hold.
  for (unsigned i = 0; i < PixelRunsCache::MAX_ENTRIES + 2; ++i) {
    auto more = std::make_shared<Texture>(device->weak_from_this(), Pebbles(*device, 31 + i), TW, TH, "more");
    cache.Find(device->renderer(), more);
    EXPECT_LE(cache.size(), PixelRunsCache::MAX_ENTRIES);
  }
}

}  // namespace
}  // namespace engine
