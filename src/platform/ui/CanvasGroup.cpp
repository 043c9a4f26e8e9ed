/*
 * Combines the canvas groups on an object and its parents into one state: alphas multiply, so 0.5
 * under 0.5 gives 0.25, and one false flag settles that flag.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/core/GameObject.h"

namespace engine::ui {

GroupState GroupStateOf(const engine::GameObject& object) {
  GroupState state;
  for (const Transform* t = &object.transform(); t; t = t->parent()) {
    bool stop = false;
    for (const auto& component : t->gameObject().components()) {  // no list built: asked every frame
      const auto* g = dynamic_cast<const CanvasGroup*>(component.get());
      if (!g) continue;
      if (!g->isActiveAndEnabled()) continue;
      state.alpha *= g->alpha;
      state.interactable = state.interactable && g->interactable;
      state.blocksRaycasts = state.blocksRaycasts && g->blocksRaycasts;
      // Only noted here, so the other groups on this same object still count before the climb
      // ends.
      stop = stop || g->ignoreParentGroups;
    }
    if (stop) break;
  }
  return state;
}

}  // namespace engine::ui
