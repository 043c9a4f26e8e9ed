#pragma once
// Group settings for an element and everything under it: the alpha multiplies every graphic's
// alpha; not interactable disables the controls below; not blocking lets touches through to
// whatever lies beneath. A group that ignores parent groups starts the chain afresh.
#include "platform/core/Component.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

class CanvasGroup : public Component {
 public:
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;
};

// The groups' combined verdicts for an object, walking up to the root (or to a group that
// ignores its parents). Disabled groups and groups on inactive objects do not count.
struct GroupState {
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
};
GroupState GroupStateOf(const GameObject& object);

}  // namespace engine::ui
