#include "platform/render/SpriteRenderer.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/render/DrawContext.h"
#include "platform/render/Material.h"
#include "platform/render/RenderDevice.h"

namespace engine {

namespace {

void LocalCorners(const Sprite& sprite, bool flipX, bool flipY, glm::vec3 out[4]) {
  const glm::vec2 size = sprite.worldSize();
  const glm::vec2 pivot = sprite.pivot();
  float x0 = -pivot.x * size.x, x1 = (1.0f - pivot.x) * size.x;
  float y0 = -pivot.y * size.y, y1 = (1.0f - pivot.y) * size.y;
  // Flips mirror around the transform's origin, as the engine the game was made for does.
  if (flipX) {
    x0 = -x0;
    x1 = -x1;
  }
  if (flipY) {
    y0 = -y0;
    y1 = -y1;
  }
  out[0] = {x0, y0, 0};
  out[1] = {x1, y0, 0};
  out[2] = {x1, y1, 0};
  out[3] = {x0, y1, 0};
}

}  // namespace

void SpriteRenderer::WorldCorners(glm::vec3 out[4]) const {
  if (!sprite) {
    for (int i = 0; i < 4; ++i) out[i] = transform().position();
    return;
  }
  LocalCorners(*sprite, flipX, flipY, out);
  const glm::mat4 m = transform().localToWorldMatrix();
  for (int i = 0; i < 4; ++i) out[i] = glm::vec3(m * glm::vec4(out[i], 1.0f));
}

Bounds2 SpriteRenderer::bounds() {
  Bounds2 b;
  if (!sprite || !sprite->valid()) return b;
  glm::vec3 c[4];
  WorldCorners(c);
  for (const auto& p : c) b.Add({p.x, p.y});
  return b;
}

float SpritePixelScale(const DrawContext& context, const Sprite& sprite, const glm::mat4& m) {
  // Output pixels per world unit along the sprite's own axes, over its source pixels per unit.
  const float sx = glm::length(glm::vec2(m[0][0], m[0][1]));
  const float sy = glm::length(glm::vec2(m[1][0], m[1][1]));
  return context.pixelsPerUnit * std::max(sx, sy) / sprite.pixelsPerUnit();
}

void DrawSpriteQuad(DrawContext& context, const Sprite& sprite, const glm::mat4& m, glm::vec4 color,
                    bool flipX, bool flipY, const Material* material, const Texture* given,
                    const RectF* givenSrc) {
  if (!sprite.valid() || color.a <= 0.0f) return;
  RectF src;
  TexturePtr own;
  const Texture* texture = given;
  glm::vec4 flat;
  const bool plainShader = !material || material->shader.empty() || material->shader == "Default";
  // Only pictures drawn large are worth the check (a flat colour blown up to cover the screen).
  constexpr float LARGE_PIXELS = 512.0f * 512.0f;
  const auto drawnPixels = [&] {
    const float k = SpritePixelScale(context, sprite, m);
    return k * k * sprite.rect().w * sprite.rect().h;
  };
  if (!texture && plainShader && context.device.copyShortcuts() && drawnPixels() > LARGE_PIXELS &&
      sprite.FlatColor(context.textures, &flat)) {
    // One colour however large: a filled quad, not a picture rasterised at the drawn size.
    glm::vec3 local[4];
    LocalCorners(sprite, flipX, flipY, local);
    auto& verts = context.Begin();
    for (int i = 0; i < 4; ++i)
      verts.push_back(DrawVertex{context.WorldToPixel(glm::vec3(m * glm::vec4(local[i], 1.0f))), {}, color * flat});
    auto& idx = context.indices();
    idx.insert(idx.end(), {0, 1, 2, 0, 2, 3});
    context.Submit(nullptr, material, material ? material->blend : BlendMode::Alpha);
    return;
  }
  glm::vec3 local[4];
  LocalCorners(sprite, flipX, flipY, local);
  glm::vec2 pixel[4];
  for (int i = 0; i < 4; ++i) pixel[i] = context.WorldToPixel(glm::vec3(m * glm::vec4(local[i], 1.0f)));
  if (texture) {
    src = givenSrc ? *givenSrc
                   : RectF{0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
  } else {
    // A layer covering a good part of the screen is rasterised at the size its copy is drawn 1:1
    // from: the quad's own pixel extent over its share of the picture, per axis (a layer
    // stretched one way only keeps its height).
    const bool large = drawnPixels() >= 0.25f * context.targetSize.x * context.targetSize.y;
    glm::ivec2 exactSize{0, 0};
    if (large && sprite.wholePicture()) {
      glm::vec2 lo = pixel[0], hi = pixel[0];
      for (const glm::vec2& p : pixel) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
      }
      const glm::vec2 span = material ? glm::abs(material->mainTextureScale) : glm::vec2(1.0f);
      if (span.x > 1e-6f && span.y > 1e-6f) exactSize = CopyCellSize(hi - lo, span);
    }
    own = sprite.TextureFor(context.textures, SpritePixelScale(context, sprite, m), &src, exactSize);
    texture = own.get();
  }
  if (!texture) return;
  const float tw = static_cast<float>(texture->width()), th = static_cast<float>(texture->height());
  // Mesh-style UVs (v up) of the sprite's rectangle.
  const float u0 = src.x / tw, u1 = (src.x + src.w) / tw;
  const float v0 = 1.0f - (src.y + src.h) / th, v1 = 1.0f - src.y / th;
  const glm::vec2 uv[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
  auto& verts = context.Begin();
  for (int i = 0; i < 4; ++i)
    verts.push_back(DrawVertex{pixel[i], uv[i], color});
  auto& idx = context.indices();
  idx.insert(idx.end(), {0, 1, 2, 0, 2, 3});
  context.Submit(texture, material, material ? material->blend : BlendMode::Alpha);
}

void SpriteRenderer::Draw(DrawContext& context) {
  if (!sprite) return;
  const Material* m = materials.empty() ? nullptr : materials[0].get();
  DrawSpriteQuad(context, *sprite, transform().localToWorldMatrix(), color, flipX, flipY, m);
}

}  // namespace engine
