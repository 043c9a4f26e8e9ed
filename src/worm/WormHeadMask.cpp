/*
 * Applies the skin's eye colour and eye order to the head, and spreads one sorting range over its
 * masks and cap. Parts that are not set are skipped.
 */
#include "worm/WormHeadMask.h"

#include "platform/core/GameObject.h"
#include "platform/render/SpriteMask.h"
#include "platform/render/SpriteRenderer.h"

namespace quimbly {

void WormHeadMask::ChangeColorEyes(glm::vec4 color) {
  for (engine::SpriteRenderer* eye : {leftEye.Get(), rightEye.Get()})
    if (eye) eye->color = color;
}

void WormHeadMask::SetEyesSortingOrder(int order) {
  for (engine::SpriteRenderer* eye : {leftEye.Get(), rightEye.Get()})
    if (eye) eye->sortingOrder = order;
}

void WormHeadMask::SetEyesOverAccessoires() { SetEyesSortingOrder(OVER_ACCESSOIRES_SORTING_ORDER); }

void WormHeadMask::ReturnEyesDefaultSortingOrder() { SetEyesSortingOrder(DEFAULT_SORTING_ORDER); }

void WormHeadMask::SetSortingRange(int back, int front) {
  if (auto* mask = gameObject().GetComponent<engine::SpriteMask>()) mask->SetRange(back, front);
  // The body mask sits one step lower: for back 0 and front 1 it covers -1 to 0.
  if (engine::SpriteMask* body = bodyMask.Get()) body->SetRange(back - 1, back);
  if (engine::SpriteRenderer* c = cap.Get()) c->sortingOrder = front;
}

}  // namespace quimbly
