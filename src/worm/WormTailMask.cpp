/*
 * Switches the tail's shadow and spreads the sorting orders over its two masks and the cap,
 * passing over parts that are not there.
 */
#include "worm/WormTailMask.h"

#include "platform/core/GameObject.h"
#include "platform/render/SpriteMask.h"
#include "platform/render/SpriteRenderer.h"

namespace quimbly {

void WormTailMask::HandleShadowActiveState(bool active) {
  if (engine::GameObject* s = shadow.Get()) s->SetActive(active);
}

bool WormTailMask::ShadowActive() const {
  const engine::GameObject* s = shadow.Get();
  return s && s->activeSelf();
}

void WormTailMask::SetSortingRange(int back, int front) {
  if (auto* mask = gameObject().GetComponent<engine::SpriteMask>()) mask->SetRange(back, front);
  // One order lower than the outline's mask: back 0 and front 1 give (-1, 0] here.
  if (engine::SpriteMask* body = bodyMask.Get()) body->SetRange(back - 1, back);
  if (engine::SpriteRenderer* c = cap.Get()) c->sortingOrder = front;
}

}  // namespace quimbly
