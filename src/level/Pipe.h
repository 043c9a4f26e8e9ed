#pragma once
// A pipe sticking out of a side wall: pinned to its screen edge, mirrored for the right wall, and
// sliding with the wall's scrolling texture.
#include <glm/vec3.hpp>

#include "layout/StickToScreenEdge.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace quimbly {

class Pipe : public engine::Component {
 public:
  // Moved by this many times each wall's scroll step.
  static constexpr float DISPLACE_FACTOR = 1.01f;

  StickToScreenEdge::Edge edgeToStick = StickToScreenEdge::Edge::Left;
  engine::Handle<StickToScreenEdge> stickToScreenEdgeScript;  // looked up when not set

  void Awake() override;
  void OnDestroy() override;

  void Displace(float verticalOffset);
  glm::vec3 Offset() const { return offset; }

 private:
  glm::vec3 offset{0.0f};
  engine::ListenerToken reliefToken;
};

}  // namespace quimbly
