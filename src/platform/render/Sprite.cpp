/*
 * Describes a rectangle of a picture and finds the texture to draw it with. The factories fix the
 * source size, rectangle and pixels per unit; later calls go through Fetch, which returns a fixed
 * texture as it is, loads a bitmap at its own size, and asks the cache for an SVG rasterised near
 * the drawn size. The source rectangle handed back is always in the pixels of the returned texture
 * for SVGs, so both must be used together.
 */
#include "platform/render/Sprite.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Texture.h"

namespace engine {

SpritePtr Sprite::FromAsset(std::string assetPath, float pixelsPerUnit, glm::vec2 pivot, RectF rect) {
  SpritePtr s(new Sprite());
  // Read before the path is moved into the sprite below.
  s->sourceSize_ = AssetPixelSize(assetPath);
  s->name_ = assetPath;
  s->assetPath_ = std::move(assetPath);
  s->pixelsPerUnit_ = pixelsPerUnit > 0.0f ? pixelsPerUnit : 100.0f;
  s->pivot_ = pivot;
  if (rect.w <= 0.0f || rect.h <= 0.0f)
    rect = RectF{0.0f, 0.0f, static_cast<float>(s->sourceSize_.x), static_cast<float>(s->sourceSize_.y)};
  // An unknown source size empties even a rectangle the caller gave, which makes valid() false and
  // Fetch return null.
  s->rect_ = s->sourceSize_.x > 0 ? rect : RectF{};
  return s;
}

SpritePtr Sprite::FromAssetHeight(std::string assetPath, float worldHeight, glm::vec2 pivot) {
  const glm::ivec2 size = AssetPixelSize(assetPath);
  // A file 512 pixels tall shown 4 units tall gives 128 pixels per unit, and worldSize then
  // returns a height of 4 again.
  const float ppu = (size.y > 0 && worldHeight > 0.0f) ? size.y / worldHeight : 100.0f;
  return FromAsset(std::move(assetPath), ppu, pivot);
}

SpritePtr Sprite::FromTexture(TexturePtr texture, float pixelsPerUnit, glm::vec2 pivot, RectF rect) {
  SpritePtr s(new Sprite());
  if (texture) {
    s->sourceSize_ = texture->size();
    s->name_ = texture->name();
  }
  s->texture_ = std::move(texture);
  s->pixelsPerUnit_ = pixelsPerUnit > 0.0f ? pixelsPerUnit : 100.0f;
  s->pivot_ = pivot;
  if (rect.w <= 0.0f || rect.h <= 0.0f)
    rect = RectF{0.0f, 0.0f, static_cast<float>(s->sourceSize_.x), static_cast<float>(s->sourceSize_.y)};
  s->rect_ = s->sourceSize_.x > 0 ? rect : RectF{};
  return s;
}

glm::vec2 Sprite::worldSize() const { return glm::vec2(rect_.w, rect_.h) / pixelsPerUnit_; }

float RasterScaleStep(float wanted, glm::ivec2 sourceSize, int maxSide) {
  // Written as a negation so that NaN falls back to 1 too, along with zero and negative scales.
  if (!(wanted > 0.0f)) wanted = 1.0f;
  // Quarter-octave steps, rounded up: 1.1 gives about 0.55, so step 1 and a scale of about 1.19.
  // The small subtraction keeps a scale already on a step, such as 2, from slipping to the next
  // through rounding error.
  const float steps = std::ceil(std::log2(wanted) * 4.0f - 1e-3f);
  float scale = std::exp2(steps / 4.0f);
  const int longest = std::max(sourceSize.x, sourceSize.y);
  if (longest > 0) scale = std::min(scale, static_cast<float>(maxSide) / longest);
  // At least one pixel on the shorter side.
  const int shortest = std::max(1, std::min(sourceSize.x, sourceSize.y));
  return std::max(scale, 1.0f / shortest);
}

TexturePtr Sprite::TextureFor(TextureCache& cache, float pixelScale, RectF* src, glm::ivec2 exactSize) const {
  // A negative cutoff asks Fetch for the picture itself; zero or more asks for coverage.
  return Fetch(cache, pixelScale, -1.0f, src, exactSize);
}

TexturePtr Sprite::CoverageFor(TextureCache& cache, float pixelScale, float alphaCutoff, RectF* src) const {
  if (texture_ || assetPath_.empty()) return nullptr;
  return Fetch(cache, pixelScale, alphaCutoff, src);
}

bool Sprite::wholePicture() const {
  return rect_.x == 0.0f && rect_.y == 0.0f && rect_.w == static_cast<float>(sourceSize_.x) &&
         rect_.h == static_cast<float>(sourceSize_.y);
}

bool Sprite::FlatColor(TextureCache& cache, glm::vec4* color) const {
  // The answer, including a negative one, is remembered for the last cache asked; a different
  // cache makes it be worked out again.
  if (flatChecked_ != &cache) {
    flatChecked_ = &cache;
    flat_ = !texture_ && !assetPath_.empty() && valid() && wholePicture() && cache.FlatColor(assetPath_, &flatColor_);
  }
  if (flat_ && color) *color = flatColor_;
  return flat_;
}

TexturePtr Sprite::Fetch(TextureCache& cache, float pixelScale, float cutoff, RectF* src, glm::ivec2 exactSize) const {
  if (!valid()) return nullptr;
  // A fixed texture has no file to rasterise, so scale and exact size play no part.
  if (texture_ || assetPath_.empty()) {
    if (src) *src = rect_;
    return texture_;
  }
  if (!IsSvgPath(assetPath_)) {
    if (src) *src = rect_;
    return cutoff >= 0.0f ? cache.LoadCoverage(assetPath_, {0, 0}, cutoff) : cache.Load(assetPath_);
  }
  // Both sides must lie within 1 and the raster limit; otherwise the stepped size is used.
  const bool exact = exactSize.x > 0 && exactSize.y > 0 && exactSize.x <= TextureCache::MAX_RASTER_SIDE &&
                     exactSize.y <= TextureCache::MAX_RASTER_SIDE;
  const float k = RasterScaleStep(pixelScale, sourceSize_);
  // A 100 x 50 source at a step of about 1.19 becomes 119 x 59 pixels, each side rounded by itself
  // and kept at 1 or more.
  const glm::ivec2 size = exact ? exactSize
                                : glm::ivec2{std::max(1, static_cast<int>(std::lround(sourceSize_.x * k))),
                                             std::max(1, static_cast<int>(std::lround(sourceSize_.y * k)))};
  TexturePtr t = cutoff >= 0.0f ? cache.LoadCoverage(assetPath_, size, cutoff) : cache.Load(assetPath_, size);
  if (t && src && wholePicture()) {
    // Exactly the whole texture, so the copy finds the size it was rasterised at.
    *src = RectF{0.0f, 0.0f, static_cast<float>(t->width()), static_cast<float>(t->height())};
  } else if (t && src) {
    // Each axis gets its own factor from the real texture size, as rounding makes them differ: 119
    // x 59 from 100 x 50 gives 1.19 and 1.18, so a rectangle starting at x = 50 starts at 59.5.
    const float kx = static_cast<float>(t->width()) / sourceSize_.x;
    const float ky = static_cast<float>(t->height()) / sourceSize_.y;
    *src = RectF{rect_.x * kx, rect_.y * ky, rect_.w * kx, rect_.h * ky};
    // Float rounding may put the far edge a hair past the texture; SDL's software renderer then
    // takes a source one texel too large and draws nothing.
    src->w = std::min(src->w, static_cast<float>(t->width()) - src->x);
    src->h = std::min(src->h, static_cast<float>(t->height()) - src->y);
  }
  // When loading failed this is null and src was left untouched.
  return t;
}

}  // namespace engine
