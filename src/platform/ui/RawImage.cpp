/*
 * Draws a texture over the element's rectangle, either as one stretched quad or as one quad for
 * each texture cell the UV rectangle covers. Draw begins a batch under the element's world matrix,
 * adds the quads in local units and flushes them with the texture. V runs upward in uvRect but
 * downward in the texture coordinates handed on, so it is flipped at every corner.
 */
#include "platform/ui/RawImage.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Transform.h"
#include "platform/ui/DrawContext.h"
#include "platform/ui/RectTransform.h"

namespace engine::ui {

void RawImage::SetNativeSize() {
  RectTransform* rt = rectTransform();
  if (!rt || !texture) return;
  // With both anchors on one point their span adds nothing, so the size delta set next is the
  // whole size.
  rt->SetAnchorMax(rt->anchorMin());
  // A mirrored UV rectangle has a negative extent, hence the magnitudes.
  rt->SetSizeDelta({texture->width() * std::abs(uvRect.width), texture->height() * std::abs(uvRect.height)});
}

void RawImage::Draw(DrawContext& ctx) {
  RectTransform* rt = rectTransform();
  if (!rt) return;
  const Rect r = rt->rect();
  if (r.empty()) return;
  const glm::vec4 colour = DrawColor();
  ctx.Begin(transform().localToWorldMatrix());
  const float u0 = uvRect.x, u1 = uvRect.x + uvRect.width;
  const float v0 = uvRect.y, v1 = uvRect.y + uvRect.height;
  // Cells of the texture grid the UV rectangle crosses; one stretched cell without a texture or
  // when there would be too many.
  auto cells = [](float a, float b, float& first, float& last) {
    first = std::floor(std::min(a, b));
    last = std::ceil(std::max(a, b));
    if (last <= first) last = first + 1.0f;
    return last - first <= MAX_REPEATS;
  };
  float ux0, ux1, vy0, vy1;
  // The cell bounds are read only when this holds. Equal UV ends are kept out because the tiling
  // divides by their difference.
  const bool tile = texture && cells(u0, u1, ux0, ux1) && cells(v0, v1, vy0, vy1) && u1 != u0 && v1 != v0;
  if (!tile) {
    const glm::vec2 c[4] = {{r.x, r.y}, {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}, {r.x + r.width, r.y}};
    auto uv = [&](float u, float v) { return glm::vec2(std::clamp(u, 0.0f, 1.0f), 1.0f - std::clamp(v, 0.0f, 1.0f)); };
    const glm::vec2 uvs[4] = {uv(u0, v0), uv(u0, v1), uv(u1, v1), uv(u1, v0)};
    ctx.AddQuad(c, uvs, colour);
  } else {
    const float ulo = std::min(u0, u1), uhi = std::max(u0, u1);
    const float vlo = std::min(v0, v1), vhi = std::max(v0, v1);
    for (float cy = vy0; cy < vy1; cy += 1.0f) {
      const float a = std::max(vlo, cy), b = std::min(vhi, cy + 1.0f);
      if (b <= a) continue;
      for (float cx = ux0; cx < ux1; cx += 1.0f) {
        // Example: u from 0.5 to 1.5 over a width of 100 puts 0.5..1 on the first 50 units and
        // 0..0.5 on the rest.
        const float p = std::max(ulo, cx), q = std::min(uhi, cx + 1.0f);
        if (q <= p) continue;
        // Local position of a UV value, and its place inside the cell.
        auto x = [&](float u) { return r.x + (u - u0) / (u1 - u0) * r.width; };
        auto y = [&](float v) { return r.y + (v - v0) / (v1 - v0) * r.height; };
        const glm::vec2 c[4] = {{x(p), y(a)}, {x(p), y(b)}, {x(q), y(b)}, {x(q), y(a)}};
        const glm::vec2 uvs[4] = {{p - cx, 1.0f - (a - cy)}, {p - cx, 1.0f - (b - cy)},
                                  {q - cx, 1.0f - (b - cy)}, {q - cx, 1.0f - (a - cy)}};
        ctx.AddQuad(c, uvs, colour);
      }
    }
  }
  ctx.Flush(texture.get());
}

}  // namespace engine::ui
