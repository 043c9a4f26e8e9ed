#pragma once
// One finger on the screen (the mouse's left button counts as a finger too).
#include <glm/vec2.hpp>

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  // Game screen pixels, origin at the bottom-left corner, y up.
  glm::vec2 position{0.0f};
  glm::vec2 deltaPosition{0.0f};  // since the previous frame
  glm::vec2 startPosition{0.0f};  // where it began
  TouchPhase phase = TouchPhase::Began;

  bool IsActive() const { return phase != TouchPhase::Ended && phase != TouchPhase::Canceled; }
};

}  // namespace engine
