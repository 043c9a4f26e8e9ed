#pragma once
// The game's screen: the content area of the render device in pixels, dpi, safe area and the
// target frame rate. Rectangles here have their origin at the bottom-left corner (like touches).
#include <glm/vec2.hpp>

#include "platform/render/Painter.h"

namespace engine {

class RenderDevice;

struct Screen {
  static int width();
  static int height();
  static float dpi();
  // The part free of cut-outs and system bars; the whole screen on the desktop.
  static RectF safeArea();
  static void SetSafeAreaOverride(const RectF& area);  // tests; w = 0 clears it
  static void SetDpi(float dpi);

  // The size used when no device exists (logic-only tests): 1080 x 1920.
  static void SetFallbackSize(glm::ivec2 size);

  // The game asks for 60; the loop honours it.
  static int targetFrameRate();
  static void SetTargetFrameRate(int fps);

  // Kept current by RenderDevice.
  static void SetDevice(const RenderDevice* device);
  static void ClearDevice(const RenderDevice* device);
};

}  // namespace engine
