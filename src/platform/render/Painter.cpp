/*
 * Draws textures, triangle lists and plain rectangles with SDL, limited by a stack of clip
 * rectangles. Each pushed clip is cut to the one below it and passed to SDL at once, and the draw
 * calls return early when the top one is empty. The output size is read at construction and in
 * Restart, so a change of render target needs a Restart. Clip and blend settings belong to the
 * shared SDL renderer or texture, so they are set again as needed and the clip is lifted on
 * destruction.
 */
#include "platform/render/Painter.h"

#include <algorithm>
#include <cmath>

#include <SDL.h>

#include "platform/render/RenderDevice.h"
#include "platform/render/Texture.h"

namespace engine {

namespace {

SDL_BlendMode ToSdl(BlendMode blend) {
  switch (blend) {
    case BlendMode::Additive: return SDL_BLENDMODE_ADD;
    case BlendMode::Multiply: return SDL_BLENDMODE_MOD;
    case BlendMode::Opaque: return SDL_BLENDMODE_NONE;
    // Alpha leaves the switch for the common return below, which also serves a value outside the
    // enum.
    case BlendMode::Alpha: break;
  }
  return SDL_BLENDMODE_BLEND;
}

std::uint8_t ToByte(float v) {
  // Clamping comes first because a colour above 1 would otherwise wrap around in the byte. 0.5
  // gives 127.5, rounded to 128.
  return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

Painter::Painter(RenderDevice& device) : device_(&device) { Restart(); }

void Painter::Restart() {
  SDL_Renderer* r = device_->renderer();
  // With a texture as target its own size is the limit; otherwise the device's content size is.
  if (SDL_Texture* target = SDL_GetRenderTarget(r)) {
    SDL_QueryTexture(target, nullptr, nullptr, &outputSize_.x, &outputSize_.y);
  } else {
    outputSize_ = device_->ContentSize();
  }
  // Open clips are dropped without being popped, because they were cut to the previous output
  // size.
  clips_.clear();
  SDL_RenderSetClipRect(r, nullptr);
}

Painter::~Painter() { SDL_RenderSetClipRect(device_->renderer(), nullptr); }

SDL_Renderer* Painter::renderer() const { return device_->renderer(); }

glm::ivec2 Painter::OutputSize() const { return outputSize_; }

RectI Painter::CurrentClip() const {
  return clips_.empty() ? RectI{0, 0, outputSize_.x, outputSize_.y} : clips_.back();
}

void Painter::PushClip(const RectI& rect) {
  const RectI cur = CurrentClip();
  const int x0 = std::max(cur.x, rect.x), y0 = std::max(cur.y, rect.y);
  const int x1 = std::min(cur.x + cur.w, rect.x + rect.w);
  const int y1 = std::min(cur.y + cur.h, rect.y + rect.h);
  // Inside {0, 0, 100, 100}, pushing {80, 50, 40, 20} gives {80, 50, 20, 20}. Rectangles that do
  // not meet get a width or height of 0, and whatever is pushed on top of that stays empty too.
  clips_.push_back(RectI{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)});
  ApplyClip();
}

void Painter::PopClip() {
  // An extra pop on an empty stack is harmless and leaves drawing unclipped.
  if (!clips_.empty()) clips_.pop_back();
  ApplyClip();
}

void Painter::ApplyClip() {
  if (clips_.empty()) {
    SDL_RenderSetClipRect(renderer(), nullptr);
    return;
  }
  const RectI c = clips_.back();
  const SDL_Rect r{c.x, c.y, c.w, c.h};
  SDL_RenderSetClipRect(renderer(), &r);
}

// SDL takes an empty clip rectangle as "no clipping", so an empty clip skips the draw instead.
#define QUIMBLY_SKIP_IF_CLIPPED_OUT                                         \
  do {                                                                      \
    if (!clips_.empty() && (clips_.back().w <= 0 || clips_.back().h <= 0)) \
      return;                                                               \
  } while (0)

void Painter::DrawTexture(const Texture& texture, const RectF* src, const RectF& dst,
                          glm::vec4 color, float angleDegrees, glm::vec2 pivot, FlipMode flip,
                          BlendMode blend) {
  QUIMBLY_SKIP_IF_CLIPPED_OUT;
  SDL_Texture* t = texture.sdlTexture();
  if (!t || dst.w == 0.0f || dst.h == 0.0f || color.a <= 0.0f) return;
  SDL_SetTextureColorMod(t, ToByte(color.r), ToByte(color.g), ToByte(color.b));
  SDL_SetTextureAlphaMod(t, ToByte(color.a));
  SDL_SetTextureBlendMode(t, ToSdl(blend));
  device_->SampleFor(t, false);
  SDL_Rect s;
  if (src) {
    // SDL takes source rectangles in whole texels: the corner is rounded down and the size to the
    // nearest, so x 10.7 with width 20.6 reads 21 texels from 10.
    s = SDL_Rect{static_cast<int>(std::floor(src->x)), static_cast<int>(std::floor(src->y)),
                 static_cast<int>(std::lround(src->w)), static_cast<int>(std::lround(src->h))};
  }
  // Negative sizes mirror.
  RectF d = dst;
  int sdlFlip = static_cast<int>(flip);
  if (d.w < 0.0f) {
    d.x += d.w;
    d.w = -d.w;
    // Toggling the bit lets a negative size and a requested flip cancel each other out.
    sdlFlip ^= SDL_FLIP_HORIZONTAL;
    // The pivot is a fraction of the size, now measured from the other edge, so it has to be
    // mirrored to stay put. For x 100, width -40 and pivot 0.25 the point is 90; after the change
    // it is 60 + 0.75 * 40 = 90.
    pivot.x = 1.0f - pivot.x;
  }
  if (d.h < 0.0f) {
    d.y += d.h;
    d.h = -d.h;
    sdlFlip ^= SDL_FLIP_VERTICAL;
    pivot.y = 1.0f - pivot.y;
  }
  const SDL_FRect df{d.x, d.y, d.w, d.h};
  const SDL_FPoint center{pivot.x * d.w, pivot.y * d.h};
  SDL_RenderCopyExF(renderer(), t, src ? &s : nullptr, &df, angleDegrees, &center,
                    static_cast<SDL_RendererFlip>(sdlFlip));
  // The tint is stored in the texture, which others may draw as well, so it goes back to white.
  SDL_SetTextureColorMod(t, 255, 255, 255);
  SDL_SetTextureAlphaMod(t, 255);
}

namespace {

// A quad of one colour that fills a rectangle with whole-pixel corners, as two triangles that
// meet on its diagonal: `rect` gets it.
bool AsFilledRect(std::span<const PainterVertex> v, std::span<const int> idx, SDL_Rect* rect) {
  if (v.size() != 4 || idx.size() != 6) return false;
  float x0 = v[0].position.x, x1 = x0, y0 = v[0].position.y, y1 = y0;
  for (const PainterVertex& p : v) {
    // One differing vertex colour means a gradient, which a plain fill cannot show.
    if (p.color != v[0].color) return false;
    x0 = std::min(x0, p.position.x);
    x1 = std::max(x1, p.position.x);
    y0 = std::min(y0, p.position.y);
    y1 = std::max(y1, p.position.y);
  }
  // Every corner once, on whole pixels.
  int corners = 0;
  for (const PainterVertex& p : v) {
    const bool left = p.position.x == x0, right = p.position.x == x1, top = p.position.y == y0, bottom = p.position.y == y1;
    if (!(left || right) || !(top || bottom)) return false;
    // Bit 0 is top left, 1 top right, 2 bottom left and 3 bottom right. Four vertices can set all
    // four bits only if no corner repeats, so 0xF proves a full rectangle.
    corners |= 1 << ((right ? 1 : 0) + (bottom ? 2 : 0));
  }
  for (float f : {x0, x1, y0, y1})
    if (f != std::round(f)) return false;
  if (corners != 0xF || x1 <= x0 || y1 <= y0) return false;
  // Two triangles of distinct corners sharing two opposite ones.
  int shared = 0, count = 0;
  for (int i = 0; i < 3; ++i)
    for (int j = 3; j < 6; ++j)
      if (idx[static_cast<std::size_t>(i)] == idx[static_cast<std::size_t>(j)]) {
        // For indices 0, 1, 2, 0, 2, 3 the triangles share 0 and 2: count is 2 and the mask is
        // 0b101.
        shared |= 1 << idx[static_cast<std::size_t>(i)];
        ++count;
      }
  for (int i : idx)
    if (i < 0 || i > 3) return false;
  if (idx[0] == idx[1] || idx[1] == idx[2] || idx[0] == idx[2] || idx[3] == idx[4] || idx[4] == idx[5] ||
      idx[3] == idx[5] || count != 2)
    return false;
  int a = -1, b = -1;
  for (int i = 0; i < 4; ++i)
    if (shared & (1 << i)) (a < 0 ? a : b) = i;
  const glm::vec2 pa = v[static_cast<std::size_t>(a)].position, pb = v[static_cast<std::size_t>(b)].position;
  // Opposite corners differ in both x and y. Triangles sharing a side instead would overlap and
  // leave part of the rectangle uncovered.
  if (pa.x == pb.x || pa.y == pb.y) return false;  // an edge, not the diagonal
  *rect = SDL_Rect{static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0), static_cast<int>(y1 - y0)};
  return true;
}

}  // namespace

void Painter::DrawGeometry(const Texture* texture, std::span<const PainterVertex> vertices,
                           std::span<const int> indices, BlendMode blend) {
  QUIMBLY_SKIP_IF_CLIPPED_OUT;
  if (vertices.empty()) return;
  // A screen's dimming and other plain panels: the quick blended fill where there is one.
  SDL_Rect rect;
  // Just untextured, translucent alpha panels take this way. When the device cannot do the fill it
  // returns false and the panel is drawn as ordinary triangles below.
  if (!texture && blend == BlendMode::Alpha && device_->copyShortcuts() && AsFilledRect(vertices, indices, &rect) &&
      vertices[0].color.a < 1.0f) {
    const glm::vec4 c = vertices[0].color;
    if (device_->FillBlended(rect.x, rect.y, rect.w, rect.h, ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a))) return;
  }
  SDL_Texture* t = texture ? texture->sdlTexture() : nullptr;
  // A texture without an SDL handle drops the draw; going on with null would paint the shape in
  // plain vertex colours.
  if (texture && !t) return;
  const std::size_t n = vertices.size();
  // The arrays are members so that their memory is reused from draw to draw. Colours are packed as
  // four bytes in the order of SDL_Color, which the cast in the draw call relies on.
  xy_.resize(n * 2);
  uvs_.resize(n * 2);
  rgba_.resize(n * 4);
  for (std::size_t i = 0; i < n; ++i) {
    const PainterVertex& v = vertices[i];
    xy_[i * 2] = v.position.x;
    xy_[i * 2 + 1] = v.position.y;
    uvs_[i * 2] = v.uv.x;
    uvs_[i * 2 + 1] = v.uv.y;
    rgba_[i * 4] = ToByte(v.color.r);
    rgba_[i * 4 + 1] = ToByte(v.color.g);
    rgba_[i * 4 + 2] = ToByte(v.color.b);
    rgba_[i * 4 + 3] = ToByte(v.color.a);
  }
  if (t) {
    SDL_SetTextureBlendMode(t, ToSdl(blend));
    device_->SampleFor(t, false);
  } else {
    // Without a texture SDL takes the blend mode from the renderer's draw state, not from a
    // texture.
    SDL_SetRenderDrawBlendMode(renderer(), ToSdl(blend));
  }
  const int vertexCount = static_cast<int>(n);
  if (!indices.empty()) {
    // Indices out of range would make SDL read outside the vertices: drop the draw.
    for (int i : indices)
      if (i < 0 || i >= vertexCount) return;
  }
  // With no indices the vertices are read in order, three to a triangle.
  SDL_RenderGeometryRaw(renderer(), t, xy_.data(), sizeof(float) * 2,
                        reinterpret_cast<const SDL_Color*>(rgba_.data()), 4, uvs_.data(),
                        sizeof(float) * 2, vertexCount, indices.empty() ? nullptr : indices.data(),
                        static_cast<int>(indices.size()), sizeof(int));
}

void Painter::FillRect(const RectF& rect, glm::vec4 color, BlendMode blend) {
  QUIMBLY_SKIP_IF_CLIPPED_OUT;
  // The fill reads blend mode and colour from the renderer's state, so both are set before it.
  SDL_SetRenderDrawBlendMode(renderer(), ToSdl(blend));
  SDL_SetRenderDrawColor(renderer(), ToByte(color.r), ToByte(color.g), ToByte(color.b),
                         ToByte(color.a));
  const SDL_FRect r{rect.x, rect.y, rect.w, rect.h};
  SDL_RenderFillRectF(renderer(), &r);
}

}  // namespace engine
