#pragma once
// Static reading of the active scene's input, for game code (see InputSystem for the rules).
// Without an InputSystem in the active scene nothing is pressed and there are no touches.
#include <glm/vec2.hpp>

#include "platform/input/KeyCode.h"
#include "platform/input/Touch.h"

namespace engine {

class InputSystem;

struct Input {
  static InputSystem* Current();

  static int touchCount();
  static Touch GetTouch(int index);  // a default touch when the index is out of range
  static glm::vec2 mousePosition();
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  static bool BackPressed() { return GetKeyDown(KeyCode::Back); }
};

}  // namespace engine
