#pragma once
// Two off-screen devices compared byte for byte, alpha included: the device's own drawing
// against SDL's.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/render/RenderDevice.h"

namespace engine::test {

// The whole output as ARGB8888 bytes (resets the viewport and the clip).
inline std::vector<std::uint8_t> WholeOutput(RenderDevice& d) {
  const glm::ivec2 size = d.OutputSize();
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size.x) * static_cast<std::size_t>(size.y) * 4);
  SDL_RenderSetViewport(d.renderer(), nullptr);
  SDL_RenderSetClipRect(d.renderer(), nullptr);
  SDL_RenderReadPixels(d.renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, bytes.data(), size.x * 4);
  return bytes;
}

inline void ExpectSameOutput(RenderDevice& expected, RenderDevice& actual, const std::string& what) {
  const std::vector<std::uint8_t> a = WholeOutput(expected), b = WholeOutput(actual);
  ASSERT_EQ(a.size(), b.size()) << what;
  std::size_t differ = 0, first = a.size();
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i]) {
      ++differ;
      first = std::min(first, i);
    }
  EXPECT_EQ(differ, 0u) << what << ": first at byte " << first;
}

// The renderer draws on its output again, with this viewport and clip; `texture` has this alpha
// modulation and blends.
inline void ExpectStateKept(SDL_Renderer* r, const SDL_Rect& viewport, const SDL_Rect& clip, SDL_Texture* texture,
                            Uint8 alphaMod) {
  SDL_Rect v, c;
  SDL_RenderGetViewport(r, &v);
  SDL_RenderGetClipRect(r, &c);
  EXPECT_TRUE(SDL_RectEquals(&v, &viewport));
  EXPECT_TRUE(SDL_RectEquals(&c, &clip));
  EXPECT_EQ(SDL_GetRenderTarget(r), nullptr);
  Uint8 a = 0;
  SDL_BlendMode blend = SDL_BLENDMODE_NONE;
  SDL_GetTextureAlphaMod(texture, &a);
  SDL_GetTextureBlendMode(texture, &blend);
  EXPECT_EQ(a, alphaMod);
  EXPECT_EQ(blend, SDL_BLENDMODE_BLEND);
}

}  // namespace engine::test
