#pragma once
// A developer's key: releasing Space saves the screen as "Screenshot{ind}_{width}x{height}.png"
// in the data folder. No effect for players on touch devices.
#include <string>

#include "platform/core/Component.h"

namespace quimbly {

class ScreenshotsMaker : public engine::Component {
 public:
  static int ind;

  void Update() override;
  static std::string FileName(int index, int width, int height);
};

}  // namespace quimbly
