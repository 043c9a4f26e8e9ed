#pragma once
// Direction of a wind hazard and its vector.
#include <cstdint>

#include <glm/vec2.hpp>

namespace quimbly {

enum class WindDirection : std::int32_t { None = 0, Down = 1, Left = 2, Right = 3 };

struct WindDirectionExctentions {
  // Down (0, -1), Left (-1, 0), Right (1, 0), anything else (0, 0).
  static glm::vec2 GetWindVector(WindDirection direction);
};

}  // namespace quimbly
