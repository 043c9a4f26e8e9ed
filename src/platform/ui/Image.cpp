/*
 * Turns an image's rectangle, sprite and fill settings into textured triangles. BuildGeometry lays
 * out a quad or a radial fan in fractions of the drawn rectangle, y up, and then maps these to
 * local positions. Draw runs it, skips what lies outside the output, gets a texture suited to the
 * size on screen and feeds the vertices to the DrawContext. The texture is kept together with its
 * raster step, so a new sprite or a different step fetches it again.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

#include <glm/mat4x4.hpp>

#include "platform/core/Transform.h"
#include "platform/render/Texture.h"
#include "platform/ui/DrawContext.h"
#include "platform/ui/RectTransform.h"

namespace engine::ui {

namespace {

constexpr float PI = 3.14159265358979323846f;

// Where the ray from `c` at `angle` leaves the unit square.
glm::vec2 SquareExit(glm::vec2 c, float angle) {
  const glm::vec2 d{std::cos(angle), std::sin(angle)};
  // Each axis gives the distance to the side the ray heads for, and the nearest one is the exit.
  // From (0.5, 0.5) at angle 0 that is 0.5, so the ray leaves at (1, 0.5). Components near zero
  // are skipped, as the division would blow up.
  float t = 1e9f;
  if (d.x > 1e-6f) t = std::min(t, (1.0f - c.x) / d.x);
  if (d.x < -1e-6f) t = std::min(t, -c.x / d.x);
  if (d.y > 1e-6f) t = std::min(t, (1.0f - c.y) / d.y);
  if (d.y < -1e-6f) t = std::min(t, -c.y / d.y);
  glm::vec2 p = c + d * t;
  return glm::clamp(p, glm::vec2(0.0f), glm::vec2(1.0f));
}

void AddQuadFractions(ImageGeometry& g, glm::vec2 lo, glm::vec2 hi) {
  // Top-left, top-right, bottom-right, bottom-left (see DrawContext::AddQuad for why).
  const int base = static_cast<int>(g.uvs.size());
  g.uvs.push_back({lo.x, hi.y});
  g.uvs.push_back({hi.x, hi.y});
  g.uvs.push_back({hi.x, lo.y});
  g.uvs.push_back({lo.x, lo.y});
  for (int i : {0, 1, 2, 0, 2, 3}) g.indices.push_back(base + i);
}

// The radial fill as a fan around its centre, in fractions of the rectangle. The sweep is measured
// in the unit square, so 45 degrees of a radial 360 fill reach a corner whatever the aspect.
void AddRadial(ImageGeometry& g, glm::vec2 centre, float start, float range, float amount, bool clockwise) {
  // Angles grow counter-clockwise with y up, so a clockwise fill is a negative sweep.
  const float sweep = range * amount * (clockwise ? -1.0f : 1.0f);
  const float span = std::abs(sweep);
  const float dir = sweep < 0.0f ? -1.0f : 1.0f;
  const int base = static_cast<int>(g.uvs.size());
  g.uvs.push_back(centre);
  g.uvs.push_back(SquareExit(centre, start));
  // Corners strictly inside the sweep, in sweep order.
  float rel[4];
  glm::vec2 corner[4];
  int n = 0;
  for (glm::vec2 k : {glm::vec2(0, 0), glm::vec2(0, 1), glm::vec2(1, 1), glm::vec2(1, 0)}) {
    const glm::vec2 v = k - centre;
    // A fan centred on a corner meets that same corner here, and it has no direction from the
    // centre.
    if (glm::dot(v, v) < 1e-12f) continue;
    // How far along the sweep the corner lies, wrapped below into 0 to 2 pi. For a clockwise sweep
    // from 90 degrees, a corner at 45 degrees comes out as 45.
    float r = (std::atan2(v.y, v.x) - start) * dir;
    r = std::fmod(r, 2.0f * PI);
    if (r < 0.0f) r += 2.0f * PI;
    // Corners at either end are left out, because the exit points added for the start and end
    // already stand there.
    if (r > 1e-5f && r < span - 1e-5f) {
      rel[n] = r;
      corner[n] = k;
      ++n;
    }
  }
  // Insertion sort of at most four corners; out of sweep order the fan's triangles would overlap.
  for (int i = 1; i < n; ++i)
    for (int j = i; j > 0 && rel[j] < rel[j - 1]; --j) {
      std::swap(rel[j], rel[j - 1]);
      std::swap(corner[j], corner[j - 1]);
    }
  for (int i = 0; i < n; ++i) g.uvs.push_back(corner[i]);
  g.uvs.push_back(SquareExit(centre, start + sweep));
  // A clockwise quarter of a full circle from the top has the points centre, (0.5, 1), (1, 1) and
  // (1, 0.5). With base 0, last is 3 and the triangles are 0-1-2 and 0-2-3.
  const int last = static_cast<int>(g.uvs.size()) - 1;
  for (int i = base + 1; i < last; ++i) {
    g.indices.push_back(base);
    g.indices.push_back(i);
    g.indices.push_back(i + 1);
  }
}

}  // namespace

float ImageGeometry::Area() const {
  float area = 0.0f;
  for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
    const glm::vec2 a = positions[static_cast<std::size_t>(indices[i])];
    const glm::vec2 b = positions[static_cast<std::size_t>(indices[i + 1])];
    const glm::vec2 c = positions[static_cast<std::size_t>(indices[i + 2])];
    // Half the absolute cross product, so the winding does not matter; overlapping triangles would
    // count twice.
    area += std::abs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) * 0.5f;
  }
  return area;
}

// Fractions run up from the bottom while texture rows run down from the top, hence the flip. For a
// 32 by 32 source at (16, 0) in a 64 by 64 texture, the fraction (0, 1) gives (0.25, 0).
glm::vec2 SpriteUv(glm::vec2 f, const RectF& src, glm::ivec2 size) {
  const float w = size.x > 0 ? static_cast<float>(size.x) : 1.0f;
  const float h = size.y > 0 ? static_cast<float>(size.y) : 1.0f;
  return {(src.x + f.x * src.w) / w, (src.y + (1.0f - f.y) * src.h) / h};
}

void Image::SetSprite(SpritePtr sprite) {
  if (sprite == sprite_) return;
  sprite_ = std::move(sprite);
  // Otherwise Draw would go on showing the old sprite's texture whenever the new one came to the
  // same step.
  texture_.reset();
  textureStep_ = 0.0f;
}

void Image::SetFillAmount(float amount) { fillAmount_ = std::clamp(amount, 0.0f, 1.0f); }

void Image::SetNativeSize() {
  RectTransform* rt = rectTransform();
  if (!rt || !sprite_ || !sprite_->valid()) return;
  // Layout units per sprite pixel: 1 at 100 pixels per unit, 2 at 50.
  const float k = 100.0f / sprite_->pixelsPerUnit();
  rt->SetAnchorMax(rt->anchorMin());
  rt->SetSizeDelta(glm::vec2(sprite_->rect().w, sprite_->rect().h) * k);
}

// To keep the aspect, one side shrinks and the pivot decides where the spare room goes. A 2:1
// sprite in a 100 by 100 rectangle becomes 100 by 50, and a pivot of 0.5 moves it up by 25.
Rect Image::DrawRect() const {
  const RectTransform* rt = rectTransform();
  if (!rt) return {};
  Rect r = rt->rect();
  if (!preserveAspect || !sprite_ || !sprite_->valid() || r.height <= 0.0f) return r;
  const float spriteRatio = sprite_->rect().w / sprite_->rect().h;
  const float rectRatio = r.width / r.height;
  if (spriteRatio > rectRatio) {
    const float old = r.height;
    r.height = r.width / spriteRatio;
    r.y += (old - r.height) * rt->pivot().y;
  } else {
    const float old = r.width;
    r.width = r.height * spriteRatio;
    r.x += (old - r.width) * rt->pivot().x;
  }
  return r;
}

// The geometry stays empty for an empty rectangle or a fill of zero, which Draw takes as nothing
// to do. A full amount gives a plain quad whatever the fill method.
void Image::BuildGeometry(ImageGeometry& g) const {
  g.Clear();
  const Rect r = DrawRect();
  if (r.empty()) return;
  const float amount = type == ImageType::Filled ? fillAmount_ : 1.0f;
  if (amount <= 0.0f) return;
  if (amount >= 1.0f) {
    AddQuadFractions(g, {0.0f, 0.0f}, {1.0f, 1.0f});
  } else {
    switch (fillMethod) {
      case FillMethod::Horizontal:
        // From the right, an amount of 0.25 covers x from 0.75 to 1. Any other origin value fills
        // from the left.
        if (fillOrigin == static_cast<int>(OriginHorizontal::Right)) AddQuadFractions(g, {1.0f - amount, 0.0f}, {1.0f, 1.0f});
        else AddQuadFractions(g, {0.0f, 0.0f}, {amount, 1.0f});
        break;
      case FillMethod::Vertical:
        if (fillOrigin == static_cast<int>(OriginVertical::Top)) AddQuadFractions(g, {0.0f, 1.0f - amount}, {1.0f, 1.0f});
        else AddQuadFractions(g, {0.0f, 0.0f}, {1.0f, amount});
        break;
      case FillMethod::Radial90: {
        // Centre on the corner; the quarter it spans starts at `low` (counter-clockwise end).
        static const glm::vec2 centres[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        static const float lows[4] = {0.0f, -0.5f * PI, PI, 0.5f * PI};
        const int o = std::clamp(fillOrigin, 0, 3);
        // A clockwise fill starts at the other end of the same quarter and sweeps back: from the
        // bottom-left corner, an amount of 0.5 goes from 90 to 45 degrees.
        const float start = fillClockwise ? lows[o] + 0.5f * PI : lows[o];
        AddRadial(g, centres[o], start, 0.5f * PI, amount, fillClockwise);
        break;
      }
      case FillMethod::Radial180: {
        // Middles of the edges, in the order bottom, left, top, right; each half turn faces into
        // the rectangle.
        static const glm::vec2 centres[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
        static const float lows[4] = {0.0f, -0.5f * PI, PI, 0.5f * PI};
        const int o = std::clamp(fillOrigin, 0, 3);
        const float start = fillClockwise ? lows[o] + PI : lows[o];
        AddRadial(g, centres[o], start, PI, amount, fillClockwise);
        break;
      }
      case FillMethod::Radial360: {
        // The starting directions are bottom, right, top and left, an order that differs from the
        // half-turn fill above.
        static const float starts[4] = {-0.5f * PI, 0.0f, 0.5f * PI, PI};
        AddRadial(g, {0.5f, 0.5f}, starts[std::clamp(fillOrigin, 0, 3)], 2.0f * PI, amount, fillClockwise);
        break;
      }
    }
  }
  g.positions.reserve(g.uvs.size());
  // Positions come from the same fractions as the texture coordinates, so a partial fill crops the
  // picture instead of squeezing it.
  for (glm::vec2 f : g.uvs) g.positions.push_back(r.min() + f * r.size());
}

void Image::Draw(DrawContext& ctx) {
  RectTransform* rt = rectTransform();
  if (!rt) return;
  BuildGeometry(geometry_);
  if (geometry_.indices.empty()) return;
  const glm::mat4 m = transform().localToWorldMatrix();
  // Wholly outside the output (a screen waiting below the view): nothing shows, and its picture
  // is not rasterised until it comes into view.
  // The geometry is laid out inside the drawn rectangle, so its four corners bound it.
  const Rect bounds = DrawRect();
  // Starting from infinities lets the first corner set both bounds.
  glm::vec2 lo{INFINITY}, hi{-INFINITY};
  for (glm::vec2 p : {bounds.min(), bounds.max(), glm::vec2(bounds.min().x, bounds.max().y),
                      glm::vec2(bounds.max().x, bounds.min().y)}) {
    const glm::vec2 q = ctx.ToPainter(glm::vec3(m * glm::vec4(p, 0.0f, 1.0f)));
    lo = glm::min(lo, q);
    hi = glm::max(hi, q);
  }
  const glm::vec2 output = glm::vec2(ctx.painter().OutputSize());
  // The box around a rotated image is larger than the image, so one just out of view may still be
  // drawn.
  if (hi.x < 0.0f || hi.y < 0.0f || lo.x > output.x || lo.y > output.y) return;
  const Texture* texture = nullptr;
  RectF src;
  if (sprite_ && sprite_->valid()) {
    // Output pixels per sprite pixel, to rasterise SVGs at the size they are seen.
    const Rect r = DrawRect();
    // The length of the matrix's x axis is the scale along the width. A sprite 100 pixels wide in
    // a rectangle 200 wide, at scale 1.5 and pixel scale 1, covers 300 output pixels, so `wanted`
    // is 3.
    const float onScreen = glm::length(glm::vec2(m[0])) * r.width * ctx.pixelScale();
    const float wanted = sprite_->rect().w > 0.0f ? onScreen / sprite_->rect().w : 1.0f;
    const glm::ivec2 spriteSize{static_cast<int>(sprite_->rect().w), static_cast<int>(sprite_->rect().h)};
    const float step = RasterScaleStep(wanted, spriteSize);
    // The step is compared rather than the exact scale, so a changing size keeps its texture as
    // long as the step stays the same.
    if (!texture_ || step != textureStep_) {
      texture_ = sprite_->TextureFor(ctx.textures(), wanted, &textureSource_);
      textureStep_ = step;
    }
    if (!texture_) return;  // a missing file was reported by the cache; draw nothing
    texture = texture_.get();
    src = textureSource_;
  }
  const glm::vec4 colour = DrawColor();
  // Emptying the buffer here makes vertex numbers start at 0, so the geometry's own indices can be
  // passed on unchanged below.
  ctx.Begin(m);
  for (std::size_t i = 0; i < geometry_.positions.size(); ++i) {
    const glm::vec2 uv = texture ? SpriteUv(geometry_.uvs[i], src, texture->size()) : glm::vec2(0.0f);
    ctx.AddVertex(geometry_.positions[i], uv, colour);
  }
  for (std::size_t i = 0; i + 2 < geometry_.indices.size(); i += 3)
    ctx.AddTriangle(geometry_.indices[i], geometry_.indices[i + 1], geometry_.indices[i + 2]);
  ctx.Flush(texture);
}

}  // namespace engine::ui
