/*
 * Tracks which pointer holds a control down and turns that, together with whether the control may
 * react, into a tint on the target graphic. A press is taken only while the control is
 * interactable and not already held. It ends with the same pointer's release, on disable, or at a
 * refresh that finds the control blocked.
 */
#include "platform/ui/Selectable.h"

#include "platform/core/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"

namespace engine::ui {

Graphic* Selectable::targetGraphic() const {
  if (Graphic* g = target_.Get()) return g;
  return gameObject().GetComponent<Graphic>();
}

void Selectable::SetTargetGraphic(Graphic* graphic) { target_ = Handle<Graphic>(graphic); }

bool Selectable::IsInteractable() const {
  return interactable && isActiveAndEnabled() && GroupStateOf(gameObject()).interactable;
}

void Selectable::RefreshTransition(bool groupsAllow) {
  // A held control that becomes blocked loses its press here, but pressPointer_ stays, so the
  // finger's later release still matches and clears it.
  if (!(interactable && groupsAllow)) pressed_ = false;
  if (transition != Transition::ColorTint) return;
  Graphic* g = targetGraphic();
  if (!g) return;
  const glm::vec4 tint = !(interactable && groupsAllow) ? disabledColor : pressed_ ? pressedColor : normalColor;
  g->SetTransitionTint(tint);
}

void Selectable::OnPointerDown(const PointerEvent& e) {
  if (!IsInteractable() || pressed_) return;
  pressed_ = true;
  pressPointer_ = e.pointerId;
  RefreshTransition(true);  // interactable, groups included, was just checked
}

void Selectable::OnPointerUp(const PointerEvent& e) {
  if (e.pointerId != pressPointer_) return;
  pressed_ = false;
  pressPointer_ = -1;
  RefreshTransition(GroupStateOf(gameObject()).interactable);
}

void Selectable::OnDisable() {
  pressed_ = false;
  pressPointer_ = -1;
}

}  // namespace engine::ui
