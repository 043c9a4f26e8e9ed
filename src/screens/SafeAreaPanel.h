#pragma once
// Keeps its rectangle inside the screen's safe area (cut-outs, rounded corners, system bars):
// a full-stretch container whose edges follow the safe area, so what is anchored to its corners
// stays clear of them on any phone.
#include "platform/render/Painter.h"

#include "platform/core/Component.h"

namespace quimbly {

class SafeAreaPanel : public engine::Component {
 public:
  void Update() override;
  // Fits the rectangle now.
  void Apply();

 private:
  engine::RectF applied{-1.0f, -1.0f, -1.0f, -1.0f};
  float appliedScale = 0.0f;
};

}  // namespace quimbly
