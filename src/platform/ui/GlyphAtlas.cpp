/*
 * Rasterises glyphs on first request, packs them in rows on a software surface and uploads that
 * surface when it has changed. Find returns a known rectangle or draws the glyph, with Place
 * choosing the spot and Grow making room. TextureFor belongs after the Find calls, so that the
 * texture holds their pixels. Once growing fails, the atlas empties itself and bumps the
 * generation.
 */
#include "platform/ui/GlyphAtlas.h"

#include <algorithm>

#include <SDL.h>
#include <SDL_ttf.h>

#include "platform/ui/Font.h"

namespace engine::ui {

namespace {
constexpr int PADDING = 1;  // transparent border so filtering never bleeds a neighbour in

SDL_Surface* NewSurface(int w, int h) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  // White at zero alpha rather than black, so linear filtering at a glyph's edge fades the alpha
  // without darkening the colour.
  if (s) SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 255, 255, 0));
  return s;
}
}  // namespace

GlyphAtlas::GlyphAtlas(Font& font, int pixelSize) : font_(&font), pixelSize_(pixelSize) {
  // Wide enough for a handful of glyphs per row, two rows tall; it grows in height as needed.
  int width = START_SIDE, height = 32;
  while (width < MAX_SIDE && width < pixelSize * 8) width *= 2;
  while (height < MAX_SIDE && height < pixelSize * 3) height *= 2;
  surface_ = NewSurface(width, height);
}

GlyphAtlas::~GlyphAtlas() {
  if (surface_) SDL_FreeSurface(surface_);
}

glm::ivec2 GlyphAtlas::size() const { return surface_ ? glm::ivec2(surface_->w, surface_->h) : glm::ivec2(0); }

// Each row is as tall as its tallest glyph. In an empty atlas a 10 by 12 glyph lands at (1, 1) and
// takes up 12 by 14 with its padding. A failed call may already have moved the pen to a new row,
// and a retry after growing goes on from there.
bool GlyphAtlas::Place(int w, int h, int& x, int& y) {
  if (!surface_ || w + 2 * PADDING > surface_->w) return false;
  if (penX_ + w + 2 * PADDING > surface_->w) {
    penX_ = 0;
    penY_ += rowHeight_;
    rowHeight_ = 0;
  }
  if (penY_ + h + 2 * PADDING > surface_->h) return false;
  x = penX_ + PADDING;
  y = penY_ + PADDING;
  penX_ += w + 2 * PADDING;
  rowHeight_ = std::max(rowHeight_, h + 2 * PADDING);
  return true;
}

bool GlyphAtlas::Grow() {
  if (!surface_ || surface_->h >= MAX_SIDE) return false;
  // Twice as tall keeps every placed glyph where it is.
  SDL_Surface* bigger = NewSurface(surface_->w, surface_->h * 2);
  if (!bigger) return false;
  // With blending off the blit copies alpha as it is, instead of mixing it into the transparent
  // target.
  SDL_SetSurfaceBlendMode(surface_, SDL_BLENDMODE_NONE);
  SDL_BlitSurface(surface_, nullptr, bigger, nullptr);
  SDL_FreeSurface(surface_);
  surface_ = bigger;
  dirty_ = true;
  return true;
}

bool GlyphAtlas::Find(char32_t ch, RectF& rect) {
  if (auto it = glyphs_.find(ch); it != glyphs_.end()) {
    rect = it->second;
    // An empty rectangle is a remembered glyph without pixels, such as a space.
    return rect.w > 0.0f;
  }
  TTF_Font* face = font_->Face(pixelSize_);
  const GlyphMetrics m = font_->Metrics(pixelSize_, ch);
  SDL_Surface* glyph = face ? TTF_RenderGlyph32_Blended(face, static_cast<Uint32>(ch), SDL_Color{255, 255, 255, 255})
                            : nullptr;
  RectF placed{};
  if (glyph && m.maxX > m.minX && m.maxY > m.minY) {
    // SDL_ttf draws the pen at max(0, -minX) and the baseline at the ascent.
    const int ascent = font_->Ascent(pixelSize_);
    // With minX -2 the pen is drawn at column 2, so the box starts at column 0; with minX 3 it
    // starts at column 3. An ascent of 20 and maxY of 15 put its top at row 5.
    SDL_Rect src{std::max(0, -m.minX) + m.minX, ascent - m.maxY, m.maxX - m.minX, m.maxY - m.minY};
    src.x = std::clamp(src.x, 0, glyph->w);
    src.y = std::clamp(src.y, 0, glyph->h);
    src.w = std::min(src.w, glyph->w - src.x);
    src.h = std::min(src.h, glyph->h - src.y);
    int x = 0, y = 0;
    bool ok = src.w > 0 && src.h > 0;
    // Goes round again after each doubling of the height; the fresh start below gets a single try
    // and then leaves the loop.
    while (ok && !Place(src.w, src.h, x, y)) {
      if (Grow()) continue;
      // Full at its largest: start afresh (labels drawing now look their glyphs up again).
      glyphs_.clear();
      SDL_FillRect(surface_, nullptr, SDL_MapRGBA(surface_->format, 255, 255, 255, 0));
      penX_ = penY_ = rowHeight_ = 0;
      ++generation_;
      ok = Place(src.w, src.h, x, y);
      break;
    }
    if (ok) {
      SDL_SetSurfaceBlendMode(glyph, SDL_BLENDMODE_NONE);
      SDL_Rect dst{x, y, src.w, src.h};
      SDL_BlitSurface(glyph, &src, surface_, &dst);
      placed = RectF{static_cast<float>(x), static_cast<float>(y), static_cast<float>(src.w), static_cast<float>(src.h)};
      dirty_ = true;
    }
  }
  if (glyph) SDL_FreeSurface(glyph);
  // Stored even when empty, so a glyph that shows nothing is not rasterised at every lookup.
  glyphs_[ch] = placed;
  rect = placed;
  return placed.w > 0.0f;
}

const Texture* GlyphAtlas::TextureFor(TextureCache& cache) {
  // A texture that is gone, or one uploaded through another cache, needs a new upload even if no
  // glyph was added.
  const bool stale = !texture_ || !texture_->sdlTexture() || uploadedFor_ != &cache;
  if (dirty_ || stale) {
    texture_ = cache.FromSurface(surface_, font_->name() + "@" + std::to_string(pixelSize_));
    uploadedFor_ = &cache;
    dirty_ = false;
    if (texture_ && texture_->sdlTexture()) SDL_SetTextureScaleMode(texture_->sdlTexture(), SDL_ScaleModeLinear);
  }
  return texture_.get();
}

}  // namespace engine::ui
