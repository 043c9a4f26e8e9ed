/*
 * Maps a wind direction to a unit vector with y pointing up; None and unlisted values give the
 * zero vector.
 */
#include "worm/WindDirection.h"

namespace quimbly {

glm::vec2 WindDirectionExctentions::GetWindVector(WindDirection direction) {
  switch (direction) {
    case WindDirection::Down: return {0.0f, -1.0f};
    case WindDirection::Left: return {-1.0f, 0.0f};
    case WindDirection::Right: return {1.0f, 0.0f};
    case WindDirection::None: break;
  }
  return {0.0f, 0.0f};
}

}  // namespace quimbly
