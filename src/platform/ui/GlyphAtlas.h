#pragma once
// Glyphs of one font at one pixel size, rasterised white on first use and packed in rows into
// one surface; the texture is uploaded again whenever glyphs were added. When the surface is
// full it grows taller (up to MAX_SIDE), then starts afresh.
#include <memory>
#include <unordered_map>

#include "platform/render/Painter.h"
#include "platform/render/Texture.h"

struct SDL_Surface;

namespace engine::ui {

class Font;

class GlyphAtlas {
 public:
  static constexpr int START_SIDE = 256;
  static constexpr int MAX_SIDE = 2048;

  GlyphAtlas(Font& font, int pixelSize);
  ~GlyphAtlas();
  GlyphAtlas(const GlyphAtlas&) = delete;
  GlyphAtlas& operator=(const GlyphAtlas&) = delete;

  int pixelSize() const { return pixelSize_; }
  // The glyph's rectangle in the atlas (top-left origin); false for glyphs with no pixels.
  bool Find(char32_t ch, RectF& rect);
  // The texture for `cache`'s device, current with every glyph found so far.
  const Texture* TextureFor(TextureCache& cache);
  glm::ivec2 size() const;
  // Bumped when the atlas started afresh: rectangles found before are stale.
  int generation() const { return generation_; }

 private:
  bool Place(int w, int h, int& x, int& y);
  bool Grow();

  Font* font_;
  int pixelSize_;
  SDL_Surface* surface_ = nullptr;
  std::unordered_map<char32_t, RectF> glyphs_;
  int penX_ = 0, penY_ = 0, rowHeight_ = 0;
  bool dirty_ = true;
  int generation_ = 0;
  TexturePtr texture_;
  const TextureCache* uploadedFor_ = nullptr;
};

}  // namespace engine::ui
