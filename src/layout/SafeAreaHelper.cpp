/*
 * Reduces the screen size and the platform's safe rectangle to two shared static offsets, which
 * readers must not use before a Compute has run.
 */
#include "layout/SafeAreaHelper.h"

#include "platform/render/Screen.h"

namespace quimbly {

glm::vec2 SafeAreaHelper::safeAreaTopOffset{0.0f};
glm::vec2 SafeAreaHelper::safeAreaBottomOffset{0.0f};

void SafeAreaHelper::Compute() {
  const engine::RectF safe = engine::Screen::safeArea();
  Compute(static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height()), safe.x, safe.y,
          safe.w, safe.h);
}

void SafeAreaHelper::Compute(float screenWidth, float screenHeight, float safeX, float safeY, float safeWidth,
                             float safeHeight) {
  if (safeWidth == screenWidth && safeHeight == screenHeight) {
    safeAreaTopOffset = safeAreaBottomOffset = glm::vec2(0.0f);
    return;
  }
  // A 1000 x 2000 screen with a safe rectangle at (0, 50) sized 1000 x 1850 gives top (0, 100) and
  // bottom (0, 50).
  safeAreaTopOffset = {screenWidth - (safeX + safeWidth), screenHeight - (safeY + safeHeight)};
  safeAreaBottomOffset = {0.0f, safeY};
}

}  // namespace quimbly
