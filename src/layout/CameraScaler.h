#pragma once
// Chooses the camera's zoom from the screen's shape once, when created: a smooth step of the
// orthographic half-height from about 7.43 on wide screens to about 12.32 on very tall ones.
// Above 11.6 the two backgrounds are scaled up to keep covering the view; that waits for Start,
// because the level world builds its backgrounds (sized from this zoom) after the camera.
#include "platform/core/Component.h"

namespace engine {
class Camera;
}

namespace quimbly {

class CameraScaler : public engine::Component {
 public:
  static constexpr float BACKGROUND_SCALE_THRESHOLD = 11.6f;
  static constexpr float BACKGROUND_SCALE = 1.3f;

  static constexpr float REFERENCE_HEIGHT_OVER_WIDTH = 16.0f / 9.0f;

  engine::Handle<engine::GameObject> mainBackground, secondaryBackground;
  // > 0: the whole step is scaled so that the reference 9:16 phone gets exactly this half-height
  // (the one its level art and tuning were made for); other shapes keep their ratio to it. The
  // backgrounds are still scaled by the step's own value.
  float referenceOrthographicSize = 0.0f;

  void Awake() override { Scale(); }
  void Start() override { ScaleBackgrounds(); }
  // The zoom from the screen's current shape.
  void Scale();
  void ScaleBackgrounds();
  // The step's half-height for a screen `heightOverWidth` tall.
  static float OrthographicSizeFor(float heightOverWidth);

 private:
  bool scaleBackgrounds = false;
};

}  // namespace quimbly
