#pragma once
// Chooses the camera's zoom from the screen's shape once, when created: a smooth step of the
// orthographic half-height from about 7.43 on wide screens to about 12.32 on very tall ones.
// Above 11.6 the two backgrounds are scaled up to keep covering the view.
#include "platform/core/Component.h"

namespace engine {
class Camera;
}

namespace quimbly {

class CameraScaler : public engine::Component {
 public:
  static constexpr float BACKGROUND_SCALE_THRESHOLD = 11.6f;
  static constexpr float BACKGROUND_SCALE = 1.3f;

  engine::Handle<engine::GameObject> mainBackground, secondaryBackground;

  void Awake() override { Scale(); }
  void Scale();
  // The half-height for a screen `heightOverWidth` tall.
  static float OrthographicSizeFor(float heightOverWidth);
};

}  // namespace quimbly
