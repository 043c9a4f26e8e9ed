#pragma once
// Pixels of a colour family in a box of a picture, the box given as fractions of the picture
// from its top-left: how the screenshot tests tell that a screen element was drawn.
#include "platform/render/Image.h"

namespace quimbly::test {

template <class Pred>
int CountPixels(const engine::Image& image, float x0, float y0, float x1, float y1, Pred pred) {
  int n = 0;
  for (int y = static_cast<int>(y0 * image.height); y < static_cast<int>(y1 * image.height); ++y)
    for (int x = static_cast<int>(x0 * image.width); x < static_cast<int>(x1 * image.width); ++x)
      n += pred(image.Pixel(x, y));
  return n;
}

}  // namespace quimbly::test
