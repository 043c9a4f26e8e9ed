/*
 * Keeps one list of enabled canvases and fits each canvas's rectangle to the screen. Enabling
 * stamps a serial, joins the list and lays the canvas out at once; disabling leaves the list.
 * Layout takes its factor from the scaler on the same object, then drives the rectangle's size,
 * scale and centre.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Screen.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"

namespace engine::ui {

namespace {
std::vector<Canvas*>& Registry() {
  static std::vector<Canvas*> canvases;
  return canvases;
}
long nextSerial = 0;
}  // namespace

const std::vector<Canvas*>& Canvas::Enabled() { return Registry(); }

void Canvas::OnEnable() {
  enableSerial_ = ++nextSerial;
  Registry().push_back(this);
  // Placed at once, so elements built right after already have their screen positions.
  UpdateLayout({static_cast<float>(Screen::width()), static_cast<float>(Screen::height())});
}

void Canvas::OnDisable() {
  auto& r = Registry();
  r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

void Canvas::UpdateLayout(glm::vec2 screenSize) {
  const CanvasScaler* scaler = gameObject().GetComponent<CanvasScaler>();
  scaleFactor_ = scaler ? scaler->ComputeScaleFactor(screenSize) : 1.0f;
  // The screen size is divided by this below, so it has to be positive.
  if (scaleFactor_ <= 0.0f) scaleFactor_ = 1.0f;
  RectTransform* rt = RectTransform::Of(gameObject());
  if (!rt) return;
  Transform& t = transform();
  const glm::vec3 scale{scaleFactor_, scaleFactor_, 1.0f};
  if (t.localScale() != scale) t.SetLocalScale(scale);
  if (rt->pivot() != glm::vec2(0.5f)) rt->SetPivot(glm::vec2(0.5f));
  // The size is in canvas units: a screen 540 pixels wide at factor 0.5 gives 1080, which the
  // object's scale turns back into 540.
  rt->SetDrivenSize(screenSize / scaleFactor_);
  const glm::vec3 centre{screenSize * 0.5f, 0.0f};
  if (t.position() != centre) t.SetPosition(centre);
  rt->Sync();
}

}  // namespace engine::ui
