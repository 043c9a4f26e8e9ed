#pragma once
// Buffers reused from frame to frame by the render system (no allocation in steady drawing).
// Not for use outside platform/render.
#include <cstdint>
#include <vector>

#include <SDL.h>
#include <glm/mat4x4.hpp>

#include "platform/render/DrawContext.h"
#include "platform/render/PixelRuns.h"
#include "platform/render/StretchedPictures.h"
#include "platform/render/Texture.h"

struct SDL_Texture;

namespace engine {

class Camera;
class Renderer;

struct SortItem {
  Renderer* renderer;
  int layer;
  int order;
  float depth;  // larger is farther, drawn first
  std::uint64_t serial;
  std::uint64_t maskSet;  // masks acting on it (bit per mask, by index)
};

// The renderer's target, viewport and clip, put back as they were.
class KeepRenderState {
 public:
  explicit KeepRenderState(SDL_Renderer* r) : r_(r), target_(SDL_GetRenderTarget(r)) {
    SDL_RenderGetViewport(r, &viewport_);
    clipped_ = SDL_RenderIsClipEnabled(r) == SDL_TRUE;
    if (clipped_) SDL_RenderGetClipRect(r, &clip_);
  }
  ~KeepRenderState() {
    SDL_SetRenderTarget(r_, target_);
    SDL_RenderSetViewport(r_, &viewport_);
    SDL_RenderSetClipRect(r_, clipped_ ? &clip_ : nullptr);
  }
  KeepRenderState(const KeepRenderState&) = delete;
  KeepRenderState& operator=(const KeepRenderState&) = delete;

 private:
  SDL_Renderer* r_;
  SDL_Texture* target_;
  SDL_Rect viewport_{};
  SDL_Rect clip_{};
  bool clipped_ = false;
};

// A texture set up to be copied as it is (no blending, no modulation) while this lives, and put
// back as it was afterwards.
class PlainCopyOf {
 public:
  explicit PlainCopyOf(SDL_Texture* t) : t_(t) {
    SDL_GetTextureBlendMode(t, &blend_);
    SDL_GetTextureColorMod(t, &r_, &g_, &b_);
    SDL_GetTextureAlphaMod(t, &a_);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(t, 255, 255, 255);
    SDL_SetTextureAlphaMod(t, 255);
  }
  ~PlainCopyOf() {
    SDL_SetTextureBlendMode(t_, blend_);
    SDL_SetTextureColorMod(t_, r_, g_, b_);
    SDL_SetTextureAlphaMod(t_, a_);
  }
  PlainCopyOf(const PlainCopyOf&) = delete;
  PlainCopyOf& operator=(const PlainCopyOf&) = delete;

 private:
  SDL_Texture* t_;
  SDL_BlendMode blend_ = SDL_BLENDMODE_BLEND;
  Uint8 r_ = 255, g_ = 255, b_ = 255, a_ = 255;
};

// A masked group composed on its layer, whose copy onto the target waits for the next drawing
// there: two groups in a row then share one visit of the target.
struct PendingMask {
  static constexpr int MAX_PARTS = 4;
  bool active = false;
  std::size_t begin = 0, end = 0;  // its renderers in the sorted items
  Texture* layer = nullptr;        // null: composed on the target already
  SDL_Texture* target = nullptr;   // null: the content area
  SDL_Rect area{}, view{};
  SDL_Rect parts[MAX_PARTS]{};     // composed through the layer, never overlapping
  int partCount = 0;
  bool bands = false;              // the rest of the area is drawn plain
};

struct DrawScratch {
  std::vector<DrawVertex> verts;
  std::vector<int> indices;
  std::vector<DrawVertex> tris;
  std::vector<DrawVertex> wrapped;
  std::vector<DrawVertex> spare;
  std::vector<float> xy;
  std::vector<float> uv;
  std::vector<std::uint8_t> rgba;
  std::vector<SortItem> items;
  std::vector<Camera*> cameraOrder;
  // Layers of the masking passes, the size of the current target.
  TexturePtr coverage, inverse, content, keep;
  TexturePtr particle;  // the default particle picture
  PendingMask pendingMask;
  PixelRunsCache runs;  // of the large layers drawn faded (software renderer)
  StretchedPictures stretched;  // of the large layers drawn at another shape than their picture's
};

}  // namespace engine
