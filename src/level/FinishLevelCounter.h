#pragma once
// The number of the coming level painted on the safe module: one digit centred, or the units
// digit at +offset and the tens digit at -offset.
#include <array>
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/Sprite.h"

namespace engine {
class SpriteRenderer;
}

namespace quimbly {

class FinishLevelCounter : public engine::Component {
 public:
  engine::Handle<engine::SpriteRenderer> number;  // the units digit
  float offset = 0.5f;
  std::array<engine::SpritePtr, 10> allNumber;    // digit d at index d

  void Init(int currentLevel);
  // The decimal digits of `number`, units first; empty for 0.
  static std::vector<int> GetArray(int number);

  // The copy showing the tens digit, once there is one.
  engine::SpriteRenderer* TensDigit() const { return tens.Get(); }

 private:
  engine::Handle<engine::SpriteRenderer> tens;
};

}  // namespace quimbly
