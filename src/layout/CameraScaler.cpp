/*
 * Works out a zoom from height over width when Scale runs, and remembers whether the backgrounds
 * must grow too. ScaleBackgrounds acts on that mark, so Scale has to run first.
 */
#include "layout/CameraScaler.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"

namespace quimbly {

float CameraScaler::OrthographicSizeFor(float r) {
  return 12.32113f - 4.8919277f / (1.0f + std::pow(r / 1.745862f, 7.44015f));
}

void CameraScaler::Scale() {
  engine::Camera* camera = gameObject().GetComponent<engine::Camera>();
  const int width = engine::Screen::width();
  if (!camera || width <= 0) return;
  const float size = OrthographicSizeFor(static_cast<float>(engine::Screen::height()) / static_cast<float>(width));
  // The step passes the threshold at a height of about 2.21 times the width.
  scaleBackgrounds = size > BACKGROUND_SCALE_THRESHOLD;
  // The step gives about 10.04 at 16:9, so a reference of 8 multiplies each size by about 0.8.
  camera->orthographicSize =
      referenceOrthographicSize > 0.0f
          ? size * referenceOrthographicSize / OrthographicSizeFor(REFERENCE_HEIGHT_OVER_WIDTH)
          : size;
}

void CameraScaler::ScaleBackgrounds() {
  if (!scaleBackgrounds) return;
  for (engine::GameObject* background : {mainBackground.Get(), secondaryBackground.Get()})
    if (background) background->transform().SetLocalScale({BACKGROUND_SCALE, BACKGROUND_SCALE, 1.0f});
}

}  // namespace quimbly
