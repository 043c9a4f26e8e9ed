/*
 * Answers screen queries from state shared by the whole process: the size comes from the
 * registered device, or from the fallback while there is none.
 */
#include "platform/render/Screen.h"

#include "platform/render/RenderDevice.h"

namespace engine {

namespace {
const RenderDevice* device = nullptr;
glm::ivec2 fallbackSize{1080, 1920};
RectF safeAreaOverride;
float dpiValue = 96.0f;
int targetFps = 60;

glm::ivec2 Size() { return device ? device->ContentSize() : fallbackSize; }
}  // namespace

int Screen::width() { return Size().x; }
int Screen::height() { return Size().y; }
float Screen::dpi() { return dpiValue; }
void Screen::SetDpi(float value) { dpiValue = value; }

RectF Screen::safeArea() {
  // The width alone decides: an override with w = 0 counts as unset and the whole screen is
  // returned.
  if (safeAreaOverride.w > 0.0f) return safeAreaOverride;
  const glm::ivec2 s = Size();
  return RectF{0.0f, 0.0f, static_cast<float>(s.x), static_cast<float>(s.y)};
}
void Screen::SetSafeAreaOverride(const RectF& area) { safeAreaOverride = area; }
void Screen::SetFallbackSize(glm::ivec2 size) { fallbackSize = size; }

int Screen::targetFrameRate() { return targetFps; }
void Screen::SetTargetFrameRate(int fps) { targetFps = fps; }

void Screen::SetDevice(const RenderDevice* d) { device = d; }
void Screen::ClearDevice(const RenderDevice* d) {
  // Only the registered device can clear itself, so a late call for an older device leaves its
  // replacement in place.
  if (device == d) device = nullptr;
}

}  // namespace engine
