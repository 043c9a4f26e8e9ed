#include "platform/render/DrawContext.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <unordered_map>

#include <SDL.h>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "platform/render/Material.h"
#include "platform/render/PixelRuns.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderInternal.h"
#include "platform/render/Texture.h"

namespace engine {

namespace {

constexpr int MAX_POLY = 16;
// More whole UV cells than this in one triangle is a broken scale: draw it clamped instead.
constexpr int MAX_CELLS = 256;

float Attr(const DrawVertex& v, int axis) {
  switch (axis) {
    case 0: return v.position.x;
    case 1: return v.position.y;
    case 2: return v.uv.x;
    default: return v.uv.y;
  }
}

DrawVertex Lerp(const DrawVertex& a, const DrawVertex& b, float t) {
  return DrawVertex{a.position + (b.position - a.position) * t, a.uv + (b.uv - a.uv) * t,
                    a.color + (b.color - a.color) * t};
}

void EmitFan(const DrawVertex* poly, int n, glm::vec2 uvShift, std::vector<DrawVertex>& out) {
  for (int i = 1; i + 1 < n; ++i) {
    DrawVertex a = poly[0], b = poly[i], c = poly[i + 1];
    a.uv += uvShift;
    b.uv += uvShift;
    c.uv += uvShift;
    out.push_back(a);
    out.push_back(b);
    out.push_back(c);
  }
}

std::unordered_map<std::string, ShaderFunction>& Shaders() {
  static std::unordered_map<std::string, ShaderFunction> shaders;
  return shaders;
}

// Screen rows (y down) of the height cut: fully shown below yFull, gone above yGone.
void HeightCutRows(const Material& material, float targetHeight, float* yFull, float* yGone) {
  const float h = material.HasFloat("_Height") ? material.GetFloat("_Height") : 2.0f;
  const float w = std::max(material.GetFloat("_Width"), 1e-4f);
  *yFull = targetHeight * (1.0f - h);
  *yGone = targetHeight * (1.0f - h - w);
}

// The background's shader: visible below the normalised screen height _Height, fading out over
// _Width above it.
void HeightCut(ShaderInput& in) {
  float yFull = 0.0f, yGone = 0.0f;
  HeightCutRows(in.material, in.targetSize.y, &yFull, &yGone);
  std::vector<DrawVertex>& out = in.spare;
  out.clear();
  DrawVertex a[MAX_POLY], b[MAX_POLY];
  for (std::size_t t = 0; t + 2 < in.triangles.size(); t += 3) {
    // Solid part: y >= yFull.
    int n = ClipPolygon(&in.triangles[t], 3, a, 1, yFull, false);
    EmitFan(a, n, glm::vec2(0.0f), out);
    // Fading band: yGone <= y < yFull.
    n = ClipPolygon(&in.triangles[t], 3, a, 1, yFull, true);
    n = ClipPolygon(a, n, b, 1, yGone, false);
    for (int i = 0; i < n; ++i) b[i].color.a *= std::clamp((b[i].position.y - yGone) / (yFull - yGone), 0.0f, 1.0f);
    EmitFan(b, n, glm::vec2(0.0f), out);
  }
  in.triangles.swap(out);
}

struct BuiltIns {
  BuiltIns() {
    Shaders()["Default"] = nullptr;
    Shaders()["Sprites/HeightCut"] = HeightCut;
  }
};

std::uint8_t ToByte(float v) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

SDL_BlendMode ToSdl(BlendMode blend) {
  switch (blend) {
    case BlendMode::Additive: return SDL_BLENDMODE_ADD;
    case BlendMode::Multiply: return SDL_BLENDMODE_MOD;
    case BlendMode::Opaque: return SDL_BLENDMODE_NONE;
    case BlendMode::Alpha: break;
  }
  return SDL_BLENDMODE_BLEND;
}

// How a draw of `blend` blends in `context`'s pass.
SDL_BlendMode ModeFor(const DrawContext& context, BlendMode blend) {
  if (context.blendOverride != 0) return static_cast<SDL_BlendMode>(context.blendOverride);
  return ToSdl(context.silhouette ? BlendMode::Alpha : blend);
}

// Four corners in order on an axis-aligned screen rectangle whose texture runs across it (u along
// screen y): a sprite turned by a quarter.
bool IsTransposedRect(const DrawVertex* v) {
  constexpr float EPS = 0.01f;
  bool transposed = false;
  for (int i = 0; i < 4; ++i) {
    const DrawVertex& a = v[i];
    const DrawVertex& b = v[(i + 1) % 4];
    const glm::vec2 d = b.position - a.position, t = b.uv - a.uv;
    const bool horizontal = std::abs(d.y) <= EPS, vertical = std::abs(d.x) <= EPS;
    if (!horizontal && !vertical) return false;
    if (horizontal && std::abs(t.x) < std::abs(t.y)) transposed = true;
    if (vertical && std::abs(t.y) < std::abs(t.x)) transposed = true;
  }
  return transposed;
}

bool IsQuadIndices(const int* idx) {
  int uses[4] = {0, 0, 0, 0};
  for (int i = 0; i < 6; ++i) {
    if (idx[i] < 0 || idx[i] > 3) return false;
    ++uses[idx[i]];
  }
  for (int u : uses)
    if (u == 0) return false;
  return true;
}

// A quad lying on a screen-aligned rectangle whose u runs along x and v along y, in one colour.
struct ScreenRect {
  float x0, x1, y0, y1;  // pixels, y down
  float uLeft, uRight;   // u at x0 and at x1
  float vTop, vBottom;   // v at y0 and at y1
  glm::vec4 color;
};

bool AsScreenRect(const DrawVertex* v, const int* idx, ScreenRect& q) {
  if (!IsQuadIndices(idx)) return false;
  constexpr float EPS = 0.01f;
  q.x0 = q.x1 = v[0].position.x;
  q.y0 = q.y1 = v[0].position.y;
  for (int i = 1; i < 4; ++i) {
    if (v[i].color != v[0].color) return false;
    q.x0 = std::min(q.x0, v[i].position.x);
    q.x1 = std::max(q.x1, v[i].position.x);
    q.y0 = std::min(q.y0, v[i].position.y);
    q.y1 = std::max(q.y1, v[i].position.y);
  }
  if (!std::isfinite(q.x0 + q.x1 + q.y0 + q.y1) || q.x1 - q.x0 < 0.5f || q.y1 - q.y0 < 0.5f) return false;
  const DrawVertex* corner[4] = {nullptr, nullptr, nullptr, nullptr};  // tl, tr, bl, br
  for (int i = 0; i < 4; ++i) {
    const bool left = std::abs(v[i].position.x - q.x0) <= EPS, right = std::abs(v[i].position.x - q.x1) <= EPS;
    const bool top = std::abs(v[i].position.y - q.y0) <= EPS, bottom = std::abs(v[i].position.y - q.y1) <= EPS;
    if (left == right || top == bottom) return false;
    const int k = (right ? 1 : 0) + (bottom ? 2 : 0);
    if (corner[k]) return false;
    corner[k] = &v[i];
  }
  q.uLeft = corner[0]->uv.x;
  q.uRight = corner[1]->uv.x;
  q.vTop = corner[0]->uv.y;
  q.vBottom = corner[2]->uv.y;
  auto same = [](float a, float b) { return std::abs(a - b) <= 1e-4f * std::max(1.0f, std::abs(a)); };
  for (int k = 0; k < 4; ++k) {
    const bool right = (k & 1) != 0, bottom = (k & 2) != 0;
    if (!same(corner[k]->uv.x, right ? q.uRight : q.uLeft) || !same(corner[k]->uv.y, bottom ? q.vBottom : q.vTop))
      return false;
  }
  q.color = v[0].color;
  return std::isfinite(q.uLeft + q.uRight + q.vTop + q.vBottom);
}

// Where drawing lands now: the clip rectangle, else the whole viewport (viewport coordinates).
SDL_Rect VisibleArea(SDL_Renderer* r) {
  SDL_Rect viewport;
  SDL_RenderGetViewport(r, &viewport);
  SDL_Rect area{0, 0, viewport.w, viewport.h};
  if (SDL_RenderIsClipEnabled(r)) {
    SDL_Rect clip;
    SDL_RenderGetClipRect(r, &clip);
    if (!SDL_IntersectRect(&area, &clip, &area)) return SDL_Rect{0, 0, 0, 0};
  }
  return area;
}

int Round(float v) { return static_cast<int>(std::lround(v)); }

// The screen edges of the cells along one axis. Cells within half a pixel of the texture's own
// size are laid at exactly that size one after the other, so that each copy is unscaled (the
// last may drift by a fraction of a pixel per cell).
struct CellAxis {
  std::function<float(int)> startEdge;  // where cell n's texture begins, and ends
  std::function<float(int)> endEdge;
  int unit = 1;    // texture pixels along the axis
  int first = 0;   // the cell the others are laid from
  bool whole = false;
  int base = 0;    // rounded low edge of `first`
  int order = 1;   // +1 when cells run toward higher screen coordinates

  void Lay() {
    const float span = std::abs(endEdge(first) - startEdge(first));
    whole = std::abs(span - static_cast<float>(unit)) < 0.5f;
    base = Round(std::min(startEdge(first), endEdge(first)));
    order = std::min(startEdge(first + 1), endEdge(first + 1)) >= std::min(startEdge(first), endEdge(first)) ? 1 : -1;
  }
  void Edges(int n, int* e0, int* e1) const {
    if (whole) {
      *e0 = base + (n - first) * order * unit;
      *e1 = *e0 + unit;
    } else {
      *e0 = Round(std::min(startEdge(n), endEdge(n)));
      *e1 = Round(std::max(startEdge(n), endEdge(n)));
    }
  }
};

// The part of the cell [e0, e1) inside [lo, hi), as fractions of the cell from its texture-start
// edge; false when nothing of it is inside.
bool CellSpan(int e0, int e1, bool flipped, int lo, int hi, int* c0, int* c1, float* f0, float* f1) {
  if (e1 <= e0) return false;
  *c0 = std::max(e0, lo);
  *c1 = std::min(e1, hi);
  if (*c1 <= *c0) return false;
  const float span = static_cast<float>(e1 - e0);
  *f0 = static_cast<float>(*c0 - e0) / span;
  *f1 = static_cast<float>(*c1 - e0) / span;
  if (flipped) {
    const float t = *f0;
    *f0 = 1.0f - *f1;
    *f1 = 1.0f - t;
  }
  return true;
}

void SourceSpan(float f0, float f1, int size, int* s0, int* length) {
  int a = std::clamp(Round(f0 * static_cast<float>(size)), 0, size - 1);
  int b = std::clamp(Round(f1 * static_cast<float>(size)), a + 1, size);
  *s0 = a;
  *length = b - a;
}

// How a copy blends: `inside` for a source rectangle clear of the texture's outer pixel ring,
// `edge` for one that touches it.
struct CopyBlend {
  SDL_BlendMode inside;
  SDL_BlendMode edge;
};

// A copy's colour and alpha modulation, with the texture's pixel runs when the device blends
// such a copy itself (see PixelRuns).
struct CopyMod {
  const PixelRuns* runs = nullptr;
  std::uint8_t r = 255, g = 255, b = 255, a = 255;
};

// Copies the part of the rectangle inside `visible`, one copy per whole UV cell it crosses (each
// cell shows the whole texture: a repeating texture). The texture's colour is the caller's.
// False, drawing nothing, for a scale too broken to tile.
bool CopyCells(RenderDevice& device, SDL_Texture* texture, int tw, int th, const ScreenRect& q, SDL_Rect visible,
               CopyBlend blend, const CopyMod& mod = {}) {
  constexpr float EPS = 1e-4f;
  SDL_Renderer* r = device.renderer();
  const SDL_Rect quad{Round(q.x0), Round(q.y0), Round(q.x1) - Round(q.x0), Round(q.y1) - Round(q.y0)};
  if (!SDL_IntersectRect(&visible, &quad, &visible)) return true;
  const float du = q.uRight - q.uLeft, dv = q.vBottom - q.vTop;
  if (std::abs(du) < 1e-6f || std::abs(dv) < 1e-6f || tw <= 0 || th <= 0) return false;
  const float w = q.x1 - q.x0, h = q.y1 - q.y0;
  auto uAt = [&](float x) { return q.uLeft + (x - q.x0) / w * du; };
  auto xAt = [&](float u) { return q.x0 + (u - q.uLeft) / du * w; };
  auto vAt = [&](float y) { return q.vTop + (y - q.y0) / h * dv; };
  auto yAt = [&](float v) { return q.y0 + (v - q.vTop) / dv * h; };
  const float ua = uAt(static_cast<float>(visible.x)), ub = uAt(static_cast<float>(visible.x + visible.w));
  const float va = vAt(static_cast<float>(visible.y)), vb = vAt(static_cast<float>(visible.y + visible.h));
  const int i0 = static_cast<int>(std::floor(std::min(ua, ub) + EPS));
  const int i1 = std::max(i0, static_cast<int>(std::ceil(std::max(ua, ub) - EPS)) - 1);
  const int j0 = static_cast<int>(std::floor(std::min(va, vb) + EPS));
  const int j1 = std::max(j0, static_cast<int>(std::ceil(std::max(va, vb) - EPS)) - 1);
  if (static_cast<long>(i1 - i0 + 1) * (j1 - j0 + 1) > MAX_CELLS) return false;
  // The texture's left is at u = i, its top at v = j + 1 (v runs up the picture).
  const bool flipX = du < 0.0f, flipY = dv > 0.0f;
  const int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
  CellAxis across{[&](int i) { return xAt(static_cast<float>(i)); }, [&](int i) { return xAt(static_cast<float>(i + 1)); },
                  tw, i0};
  CellAxis down{[&](int j) { return yAt(static_cast<float>(j + 1)); }, [&](int j) { return yAt(static_cast<float>(j)); },
                th, j0};
  across.Lay();
  down.Lay();
  for (int j = j0; j <= j1; ++j) {
    int y0, y1, sy, sh, e0, e1;
    float f0, f1;
    down.Edges(j, &e0, &e1);
    if (!CellSpan(e0, e1, flipY, visible.y, visible.y + visible.h, &y0, &y1, &f0, &f1)) continue;
    SourceSpan(f0, f1, th, &sy, &sh);
    for (int i = i0; i <= i1; ++i) {
      int x0, x1, sx, sw;
      across.Edges(i, &e0, &e1);
      if (!CellSpan(e0, e1, flipX, visible.x, visible.x + visible.w, &x0, &x1, &f0, &f1)) continue;
      SourceSpan(f0, f1, tw, &sx, &sw);
      const SDL_Rect src{sx, sy, sw, sh}, dst{x0, y0, x1 - x0, y1 - y0};
      if (mod.runs && !flip && device.CopyBlended(*mod.runs, src, dst, mod.r, mod.g, mod.b, mod.a)) continue;
      const bool clear = sx >= 1 && sy >= 1 && sx + sw <= tw - 1 && sy + sh <= th - 1;
      SDL_SetTextureBlendMode(texture, clear ? blend.inside : blend.edge);
      device.SampleFor(texture, sw == dst.w && sh == dst.h);
      if (flip)
        SDL_RenderCopyEx(r, texture, &src, &dst, 0.0, nullptr, static_cast<SDL_RendererFlip>(flip));
      else
        SDL_RenderCopy(r, texture, &src, &dst);
    }
  }
  return true;
}

// Draws a quad that is a turned (or mirrored) rectangle of a rectangle of its texture, in one
// colour, as a copy: the software renderer copies many times faster than it fills triangles.
// False when the quad is anything else.
bool TryCopy(SDL_Renderer* r, SDL_Texture* texture, int tw, int th, bool opaque, const DrawVertex* v,
             const int* idx, glm::vec4 tint, bool silhouette, SDL_BlendMode blend) {
  if (!IsQuadIndices(idx)) return false;
  // The UV rectangle, in SDL's texture space (v down).
  float u0 = v[0].uv.x, u1 = u0, t0 = 1.0f - v[0].uv.y, t1 = t0;
  for (int i = 0; i < 4; ++i) {
    if (v[i].color != v[0].color) return false;
    if (v[i].uv.x < -1e-4f || v[i].uv.x > 1.0001f || v[i].uv.y < -1e-4f || v[i].uv.y > 1.0001f) return false;
    u0 = std::min(u0, v[i].uv.x);
    u1 = std::max(u1, v[i].uv.x);
    t0 = std::min(t0, 1.0f - v[i].uv.y);
    t1 = std::max(t1, 1.0f - v[i].uv.y);
  }
  if (u1 - u0 < 1e-6f || t1 - t0 < 1e-6f) return false;
  // Each vertex must sit on one corner of it: 0 top-left, 1 top-right, 2 bottom-left, 3 bottom-right.
  const glm::vec2* corner[4] = {nullptr, nullptr, nullptr, nullptr};
  for (int i = 0; i < 4; ++i) {
    const float tv = 1.0f - v[i].uv.y;
    const bool left = std::abs(v[i].uv.x - u0) < 1e-5f, right = std::abs(v[i].uv.x - u1) < 1e-5f;
    const bool top = std::abs(tv - t0) < 1e-5f, bottom = std::abs(tv - t1) < 1e-5f;
    if (left == right || top == bottom) return false;
    const int k = (left ? 0 : 1) + (top ? 0 : 2);
    if (corner[k]) return false;
    corner[k] = &v[i].position;
  }
  const glm::vec2 a = *corner[0];
  const glm::vec2 ex = *corner[1] - a, ey = *corner[2] - a;
  const float w = glm::length(ex), h = glm::length(ey);
  if (w < 0.01f || h < 0.01f) return false;
  // A rectangle: square corners and the fourth corner where the others say.
  if (std::abs(glm::dot(ex, ey)) > 1e-3f * w * h) return false;
  if (glm::length(*corner[3] - (a + ex + ey)) > 0.05f) return false;
  double angle = glm::degrees(std::atan2(static_cast<double>(ex.y), static_cast<double>(ex.x)));
  const double quarter = std::round(angle / 90.0) * 90.0;
  if (std::abs(angle - quarter) < 0.01) angle = quarter;  // exact turns take SDL's fast paths
  if (angle == 360.0 || angle == -360.0) angle = 0.0;
  // Mirrored: the texture's y runs against the rectangle's.
  const int flip = (ex.x * ey.y - ex.y * ey.x) < 0.0f ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE;
  const glm::vec2 centre = a + (ex + ey) * 0.5f;
  const SDL_FRect dst{centre.x - w * 0.5f, centre.y - h * 0.5f, w, h};
  const SDL_Rect src{static_cast<int>(std::lround(u0 * tw)), static_cast<int>(std::lround(t0 * th)),
                     std::max(1, static_cast<int>(std::lround((u1 - u0) * tw))),
                     std::max(1, static_cast<int>(std::lround((t1 - t0) * th)))};
  const glm::vec4 c = v[0].color * tint;
  // An opaque picture drawn opaque, unturned, needs no blending (the soil background).
  if (blend == SDL_BLENDMODE_BLEND && opaque && c.a >= 1.0f && angle == 0.0) blend = SDL_BLENDMODE_NONE;
  SDL_SetTextureBlendMode(texture, blend);
  SDL_SetTextureColorMod(texture, silhouette ? 0 : ToByte(c.r), silhouette ? 0 : ToByte(c.g),
                         silhouette ? 0 : ToByte(c.b));
  SDL_SetTextureAlphaMod(texture, ToByte(c.a));
  SDL_RenderCopyExF(r, texture, &src, &dst, angle, nullptr, static_cast<SDL_RendererFlip>(flip));
  SDL_SetTextureColorMod(texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(texture, 255);
  return true;
}

}  // namespace

void RegisterShader(const std::string& name, ShaderFunction shader) {
  static BuiltIns builtIns;
  Shaders()[name] = std::move(shader);
}

const ShaderFunction* FindShader(const std::string& name) {
  static BuiltIns builtIns;
  auto it = Shaders().find(name);
  if (it == Shaders().end() || !it->second) return nullptr;
  return &it->second;
}

int ClipPolygon(const DrawVertex* in, int count, DrawVertex* out, int axis, float value, bool keepBelow) {
  int n = 0;
  for (int i = 0; i < count; ++i) {
    const DrawVertex& a = in[i];
    const DrawVertex& b = in[(i + 1) % count];
    const float da = keepBelow ? value - Attr(a, axis) : Attr(a, axis) - value;
    const float db = keepBelow ? value - Attr(b, axis) : Attr(b, axis) - value;
    if (da >= 0.0f && n < MAX_POLY) out[n++] = a;
    if ((da >= 0.0f) != (db >= 0.0f) && n < MAX_POLY) out[n++] = Lerp(a, b, da / (da - db));
  }
  return n < 3 ? 0 : n;
}

void WrapTriangles(const DrawVertex* tris, std::size_t count, std::vector<DrawVertex>& out) {
  constexpr float EPS = 1e-4f;
  DrawVertex a[MAX_POLY], b[MAX_POLY], c[MAX_POLY], d[MAX_POLY];
  for (std::size_t t = 0; t + 2 < count; t += 3) {
    const DrawVertex* tri = tris + t;
    float u0 = tri[0].uv.x, u1 = u0, v0 = tri[0].uv.y, v1 = v0;
    for (int i = 1; i < 3; ++i) {
      u0 = std::min(u0, tri[i].uv.x);
      u1 = std::max(u1, tri[i].uv.x);
      v0 = std::min(v0, tri[i].uv.y);
      v1 = std::max(v1, tri[i].uv.y);
    }
    if (!std::isfinite(u0 + u1 + v0 + v1)) continue;
    const int i0 = static_cast<int>(std::floor(u0 + EPS));
    const int i1 = std::max(i0, static_cast<int>(std::ceil(u1 - EPS)) - 1);
    const int j0 = static_cast<int>(std::floor(v0 + EPS));
    const int j1 = std::max(j0, static_cast<int>(std::ceil(v1 - EPS)) - 1);
    if (i0 == i1 && j0 == j1) {
      EmitFan(tri, 3, glm::vec2(-i0, -j0), out);
      continue;
    }
    if (static_cast<long>(i1 - i0 + 1) * (j1 - j0 + 1) > MAX_CELLS) {
      EmitFan(tri, 3, glm::vec2(0.0f), out);
      continue;
    }
    for (int i = i0; i <= i1; ++i) {
      int n = ClipPolygon(tri, 3, a, 2, static_cast<float>(i), false);
      n = ClipPolygon(a, n, b, 2, static_cast<float>(i + 1), true);
      if (n == 0) continue;
      for (int j = j0; j <= j1; ++j) {
        int m = ClipPolygon(b, n, c, 3, static_cast<float>(j), false);
        m = ClipPolygon(c, m, d, 3, static_cast<float>(j + 1), true);
        if (m) EmitFan(d, m, glm::vec2(-i, -j), out);
      }
    }
  }
}

glm::ivec2 CopyCellSize(glm::vec2 extent, glm::vec2 uvSpan) {
  return {Round(extent.x / uvSpan.x), Round(extent.y / uvSpan.y)};
}

bool DrawContext::TryCopyShortcut(const Texture* texture, const Material* material, const ShaderFunction* shader,
                                  bool wrapped, BlendMode blend) {
  ScreenRect q;
  if (!AsScreenRect(scratch.verts.data(), scratch.indices.data(), q)) return false;
  const bool heightCut = shader && *shader && shader->target<void (*)(ShaderInput&)>() &&
                         *shader->target<void (*)(ShaderInput&)>() == &HeightCut;
  if (shader && !heightCut) return false;
  SDL_Renderer* r = device.renderer();
  const glm::vec4 tint = material ? material->color : glm::vec4(1.0f);
  const glm::vec4 c = q.color * tint;
  if (c.a <= 0.0f) return true;
  SDL_BlendMode mode = ModeFor(*this, blend);
  const SDL_Rect visible = VisibleArea(r);
  if (!texture) {
    // A flat colour: a filled rectangle.
    if (heightCut) return false;
    SDL_Rect rect{Round(q.x0), Round(q.y0), Round(q.x1) - Round(q.x0), Round(q.y1) - Round(q.y0)};
    if (!SDL_IntersectRect(&rect, &visible, &rect)) return true;
    if (mode == SDL_BLENDMODE_BLEND && c.a >= 1.0f) mode = SDL_BLENDMODE_NONE;
    if (mode == SDL_BLENDMODE_BLEND &&
        device.FillBlended(rect.x, rect.y, rect.w, rect.h, silhouette ? 0 : ToByte(c.r), silhouette ? 0 : ToByte(c.g),
                           silhouette ? 0 : ToByte(c.b), ToByte(c.a)))
      return true;
    SDL_SetRenderDrawBlendMode(r, mode);
    SDL_SetRenderDrawColor(r, silhouette ? 0 : ToByte(c.r), silhouette ? 0 : ToByte(c.g), silhouette ? 0 : ToByte(c.b),
                           ToByte(c.a));
    SDL_RenderFillRect(r, &rect);
    return true;
  }
  // Without wrapping the UVs must stay on the texture (a clamped edge is not a copy).
  if (!wrapped)
    for (float uv : {q.uLeft, q.uRight, q.vTop, q.vBottom})
      if (uv < -1e-4f || uv > 1.0001f) return false;
  // Large layers (repeating soil and walls, backgrounds, the darkness) are drawn 1:1 from the
  // picture rasterised at their cell's size: an unscaled copy is the cheapest the software
  // renderer has. Small sprites keep their stepped sizes (a scale animation would rasterise
  // every frame).
  const float du = std::abs(q.uRight - q.uLeft), dv = std::abs(q.vBottom - q.vTop);
  const float area = (q.x1 - q.x0) * (q.y1 - q.y0);
  const bool large = wrapped || heightCut || area >= 0.25f * static_cast<float>(visible.w) * static_cast<float>(visible.h);
  TexturePtr exact;
  glm::ivec2 cell{0, 0};  // set wherever `exact` is
  if (large && du > 1e-6f && dv > 1e-6f) {
    cell = CopyCellSize({q.x1 - q.x0, q.y1 - q.y0}, {du, dv});
    if (cell != texture->size()) exact = textures.LoadExact(*texture, cell);
    // The raster keeps the picture's aspect: one drawn at another shape is stretched once to its
    // cell and then copied unscaled, one drawn mirrored is mirrored once (pictures with an opaque
    // inside keep their exact blending).
    const bool mirrored = q.uRight < q.uLeft;
    if (exact && (exact->size() != cell || mirrored) && !heightCut && !exact->opaqueInside())
      if (TexturePtr stretched = scratch.stretched.Find(device, exact, cell, mirrored)) {
        exact = std::move(stretched);
        if (mirrored) {
          // The mirrored picture runs the other way: u' = -u shows the same texel at every x.
          q.uLeft = -q.uLeft;
          q.uRight = -q.uRight;
        }
      }
    if (exact && exact->sdlTexture()) texture = exact.get();
  }
  SDL_Texture* t = texture->sdlTexture();
  const int tw = texture->width(), th = texture->height();
  // An opaque picture drawn opaque needs no blending (the backgrounds; their anti-aliased edge
  // still blends).
  const bool solid = mode == SDL_BLENDMODE_BLEND && c.a >= 1.0f;
  const CopyBlend solidMode{solid && texture->opaqueInside() ? SDL_BLENDMODE_NONE : mode,
                            solid && texture->opaque() ? SDL_BLENDMODE_NONE : mode};
  SDL_SetTextureColorMod(t, silhouette ? 0 : ToByte(c.r), silhouette ? 0 : ToByte(c.g), silhouette ? 0 : ToByte(c.b));
  SDL_SetTextureAlphaMod(t, ToByte(c.a));
  bool drawn = true;
  if (!heightCut) {
    // A faded or tinted copy of a large layer: SDL's slowest blend, over every clear pixel too.
    // An unfaded copy of a sparse picture whose runs are read already (the soil under the fading
    // one) skips its clear pixels the same way.
    CopyMod faded{nullptr, silhouette ? std::uint8_t{0} : ToByte(c.r), silhouette ? std::uint8_t{0} : ToByte(c.g),
                  silhouette ? std::uint8_t{0} : ToByte(c.b), ToByte(c.a)};
    // Only where the cells are copied at the picture's own size.
    if (exact && exact.get() == texture && texture->size() == cell &&
        mode == SDL_BLENDMODE_BLEND && solidMode.inside == mode && solidMode.edge == mode && device.isSoftware() &&
        device.DrawsDirect()) {
      if ((faded.r & faded.g & faded.b & faded.a) != 255) faded.runs = scratch.runs.Find(device.renderer(), exact);
      else faded.runs = scratch.runs.FindSparse(exact);
    }
    drawn = CopyCells(device, t, tw, th, q, visible, solidMode, faded);
  } else {
    // The solid rows as one copy, the fading band above them in strips of one alpha each.
    float yFull = 0.0f, yGone = 0.0f;
    HeightCutRows(*material, targetSize.y, &yFull, &yGone);
    const int solidTop = static_cast<int>(std::ceil(yFull - 0.5f));
    const int bandTop = static_cast<int>(std::ceil(yGone - 0.5f));
    SDL_Rect solidRows{visible.x, solidTop, visible.w, visible.y + visible.h - solidTop};
    if (SDL_IntersectRect(&solidRows, &visible, &solidRows)) {
      drawn = CopyCells(device, t, tw, th, q, solidRows, solidMode);
    }
    const int rows = solidTop - bandTop;
    constexpr int MAX_STRIPS = 128;
    const int step = std::max(1, (rows + MAX_STRIPS - 1) / MAX_STRIPS);
    for (int y = bandTop; drawn && y < solidTop; y += step) {
      const int hgt = std::min(step, solidTop - y);
      const float centre = static_cast<float>(y) + 0.5f * static_cast<float>(hgt);
      const float a = c.a * std::clamp((centre - yGone) / std::max(yFull - yGone, 1e-4f), 0.0f, 1.0f);
      if (ToByte(a) == 0) continue;
      SDL_Rect strip{visible.x, y, visible.w, hgt};
      if (!SDL_IntersectRect(&strip, &visible, &strip)) continue;
      SDL_SetTextureAlphaMod(t, ToByte(a));
      drawn = CopyCells(device, t, tw, th, q, strip, CopyBlend{mode, mode});
    }
  }
  SDL_SetTextureColorMod(t, 255, 255, 255);
  SDL_SetTextureAlphaMod(t, 255);
  return drawn;
}

std::vector<DrawVertex>& DrawContext::Begin() {
  scratch.verts.clear();
  scratch.indices.clear();
  return scratch.verts;
}

std::vector<int>& DrawContext::indices() { return scratch.indices; }

void DrawContext::Submit(const Texture* texture, const Material* material, BlendMode blend) {
  std::vector<DrawVertex>& verts = scratch.verts;
  std::vector<int>& idx = scratch.indices;
  if (verts.empty()) return;
  if (blend != BlendMode::Alpha && blend != BlendMode::Opaque) ++otherBlendDraws;
  SDL_Texture* sdlTexture = texture ? texture->sdlTexture() : nullptr;
  if (texture && !sdlTexture) return;

  bool repeat = false;
  if (material) {
    const glm::vec2 scale = material->mainTextureScale, offset = material->mainTextureOffset;
    for (DrawVertex& v : verts) v.uv = v.uv * scale + offset;
    repeat = material->wrap == TextureWrap::Repeat;
  }
  const ShaderFunction* shader = material ? FindShader(material->shader) : nullptr;
  bool needsWrap = false;
  if (repeat && texture) {
    for (const DrawVertex& v : verts)
      if (v.uv.x < -1e-4f || v.uv.x > 1.0001f || v.uv.y < -1e-4f || v.uv.y > 1.0001f) {
        needsWrap = true;
        break;
      }
  }

  if (device.copyShortcuts() && verts.size() == 4 && idx.size() == 6 &&
      TryCopyShortcut(texture, material, shader, needsWrap, blend))
    return;

  const DrawVertex* out = verts.data();
  std::size_t outCount = verts.size();
  const int* outIdx = idx.empty() ? nullptr : idx.data();
  std::size_t idxCount = idx.size();
  if (shader || needsWrap) {
    // Expand to a plain triangle list, then shade and wrap.
    std::vector<DrawVertex>& tris = scratch.tris;
    tris.clear();
    const int n = static_cast<int>(verts.size());
    if (idx.empty()) {
      tris.assign(verts.begin(), verts.end() - static_cast<long>(verts.size() % 3));
    } else {
      for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
        if (idx[i] < 0 || idx[i] >= n || idx[i + 1] < 0 || idx[i + 1] >= n || idx[i + 2] < 0 || idx[i + 2] >= n)
          continue;
        tris.push_back(verts[idx[i]]);
        tris.push_back(verts[idx[i + 1]]);
        tris.push_back(verts[idx[i + 2]]);
      }
    }
    if (shader) {
      ShaderInput input{*material, targetSize, tris, scratch.spare};
      (*shader)(input);
    }
    if (needsWrap) {
      scratch.wrapped.clear();
      WrapTriangles(tris.data(), tris.size(), scratch.wrapped);
      out = scratch.wrapped.data();
      outCount = scratch.wrapped.size();
    } else {
      out = tris.data();
      outCount = tris.size();
    }
    outIdx = nullptr;
    idxCount = 0;
  } else if (outIdx) {
    const int n = static_cast<int>(verts.size());
    for (std::size_t i = 0; i < idxCount; ++i)
      if (outIdx[i] < 0 || outIdx[i] >= n) return;  // a broken mesh never reaches SDL
    if (n == 4 && idxCount == 6 && sdlTexture && device.isSoftware() &&
        TryCopy(device.renderer(), sdlTexture, texture->width(), texture->height(), texture->opaque(),
                verts.data(), outIdx,
                material ? material->color : glm::vec4(1.0f), silhouette,
                ModeFor(*this, blend)))
      return;
    if (n == 4 && idxCount == 6 && IsTransposedRect(verts.data())) {
      // SDL's software renderer draws a screen-aligned quad as a plain copy, losing a quarter
      // turn of its texture; around a centre vertex the triangles are no longer a rectangle.
      DrawVertex centre{(verts[0].position + verts[2].position) * 0.5f, (verts[0].uv + verts[2].uv) * 0.5f,
                        (verts[0].color + verts[1].color + verts[2].color + verts[3].color) * 0.25f};
      verts.push_back(centre);
      idx.assign({4, 0, 1, 4, 1, 2, 4, 2, 3, 4, 3, 0});
      out = verts.data();
      outCount = verts.size();
      outIdx = idx.data();
      idxCount = idx.size();
    }
  }
  if (outCount == 0) return;

  const glm::vec4 tint = material ? material->color : glm::vec4(1.0f);
  scratch.xy.resize(outCount * 2);
  scratch.uv.resize(outCount * 2);
  scratch.rgba.resize(outCount * 4);
  for (std::size_t i = 0; i < outCount; ++i) {
    const DrawVertex& v = out[i];
    scratch.xy[i * 2] = v.position.x;
    scratch.xy[i * 2 + 1] = v.position.y;
    // Mesh UVs have v up; SDL's have v down.
    scratch.uv[i * 2] = std::clamp(v.uv.x, 0.0f, 1.0f);
    scratch.uv[i * 2 + 1] = 1.0f - std::clamp(v.uv.y, 0.0f, 1.0f);
    const glm::vec4 c = v.color * tint;
    scratch.rgba[i * 4] = silhouette ? 0 : ToByte(c.r);
    scratch.rgba[i * 4 + 1] = silhouette ? 0 : ToByte(c.g);
    scratch.rgba[i * 4 + 2] = silhouette ? 0 : ToByte(c.b);
    scratch.rgba[i * 4 + 3] = ToByte(c.a);
  }
  SDL_Renderer* r = device.renderer();
  if (sdlTexture) {
    SDL_SetTextureBlendMode(sdlTexture, ModeFor(*this, blend));
    SDL_SetTextureColorMod(sdlTexture, 255, 255, 255);
    SDL_SetTextureAlphaMod(sdlTexture, 255);
    device.SampleFor(sdlTexture, false);
  } else {
    SDL_SetRenderDrawBlendMode(r, ModeFor(*this, blend));
  }
  SDL_RenderGeometryRaw(r, sdlTexture, scratch.xy.data(), sizeof(float) * 2,
                        reinterpret_cast<const SDL_Color*>(scratch.rgba.data()), 4,
                        scratch.uv.data(), sizeof(float) * 2, static_cast<int>(outCount), outIdx,
                        static_cast<int>(idxCount), sizeof(int));
}

}  // namespace engine
