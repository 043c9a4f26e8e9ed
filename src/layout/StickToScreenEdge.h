#pragma once
// Pins a sprite to one edge of the main camera's view when it starts: the sprite's edge touches
// the screen edge, centred on its parent along the other axis.
#include <cstdint>

#include "platform/core/Component.h"

namespace engine {
class SpriteRenderer;
}

namespace quimbly {

class StickToScreenEdge : public engine::Component {
 public:
  enum class Edge : std::int32_t { Top = 0, Bottom = 1, Left = 2, Right = 3 };

  Edge edgeToStick = Edge::Top;
  engine::SpriteRenderer* spriteRenderer = nullptr;  // looked up when not set

  void Start() override;
  void Stick();
};

}  // namespace quimbly
