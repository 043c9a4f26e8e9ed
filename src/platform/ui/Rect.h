/*
 * Holds a rectangle as corner and size, with the point test and overlap that layout and drawing
 * code can share.
 */
#pragma once
// An axis-aligned rectangle of the interface: (x, y) is the lower-left corner, y up.
#include <algorithm>

#include <glm/vec2.hpp>

namespace engine::ui {

struct Rect {
  float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;

  static Rect MinMax(glm::vec2 min, glm::vec2 max) { return {min.x, min.y, max.x - min.x, max.y - min.y}; }
  glm::vec2 min() const { return {x, y}; }
  glm::vec2 max() const { return {x + width, y + height}; }
  glm::vec2 size() const { return {width, height}; }
  glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  // All four edges count as inside, so a point on a shared border lies in both neighbours.
  bool Contains(glm::vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
  bool empty() const { return width <= 0.0f || height <= 0.0f; }
  // Never gives a negative size: x spans 0..10 and 20..25 yield x = 20 with width 0, which empty()
  // reports.
  Rect Intersect(const Rect& o) const {
    const glm::vec2 lo{std::max(x, o.x), std::max(y, o.y)};
    const glm::vec2 hi{std::min(x + width, o.x + o.width), std::min(y + height, o.y + o.height)};
    return MinMax(lo, glm::vec2(std::max(lo.x, hi.x), std::max(lo.y, hi.y)));
  }
  friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace engine::ui
