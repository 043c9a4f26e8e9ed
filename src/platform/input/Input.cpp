/*
 * Forwards each query to the input system of whichever scene is active at that moment. The system
 * is looked up again on every call and nothing is cached, so a scene swap needs no work here.
 * Without a scene or system the answers are neutral: false, zero or a default touch.
 */
#include "platform/input/Input.h"

#include "platform/core/Scene.h"
#include "platform/input/InputSystem.h"

namespace engine {

InputSystem* Input::Current() {
  Scene* scene = Scene::Active();
  return scene ? scene->GetSystem<InputSystem>() : nullptr;
}

int Input::touchCount() {
  InputSystem* in = Current();
  return in ? in->touchCount() : 0;
}

Touch Input::GetTouch(int index) {
  InputSystem* in = Current();
  // The index is checked here, so the system's own GetTouch is reached only with one between 0 and
  // touchCount() - 1.
  if (!in || index < 0 || index >= in->touchCount()) return Touch{};
  return in->GetTouch(index);
}

glm::vec2 Input::mousePosition() {
  InputSystem* in = Current();
  return in ? in->mousePosition() : glm::vec2(0.0f);
}

bool Input::GetMouseButton(int button) {
  InputSystem* in = Current();
  return in && in->GetMouseButton(button);
}
bool Input::GetMouseButtonDown(int button) {
  InputSystem* in = Current();
  return in && in->GetMouseButtonDown(button);
}
bool Input::GetMouseButtonUp(int button) {
  InputSystem* in = Current();
  return in && in->GetMouseButtonUp(button);
}
bool Input::GetKey(KeyCode key) {
  InputSystem* in = Current();
  return in && in->GetKey(key);
}
bool Input::GetKeyDown(KeyCode key) {
  InputSystem* in = Current();
  return in && in->GetKeyDown(key);
}
bool Input::GetKeyUp(KeyCode key) {
  InputSystem* in = Current();
  return in && in->GetKeyUp(key);
}

}  // namespace engine
