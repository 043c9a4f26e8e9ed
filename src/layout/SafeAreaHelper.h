#pragma once
// The safe area's offsets from the screen's edges, in screen pixels, computed once when the
// helper's object is created (before the objects that use them start): the top offset is what
// the cut-outs take at the top right, the bottom offset what the gesture bar takes at the bottom.
// Both stay (0, 0) on a screen without cut-outs.
#include <glm/vec2.hpp>

#include "platform/core/Component.h"

namespace quimbly {

class SafeAreaHelper : public engine::Component {
 public:
  static glm::vec2 safeAreaTopOffset;
  static glm::vec2 safeAreaBottomOffset;

  void Awake() override { Compute(); }
  // From the platform's safe area (origin bottom-left) and the screen's size.
  static void Compute();
  static void Compute(float screenWidth, float screenHeight, float safeX, float safeY, float safeWidth, float safeHeight);
};

}  // namespace quimbly
