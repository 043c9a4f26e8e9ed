/*
 * Picks the renderers a mask acts on by comparing sorting layers and orders, and ties the mask's
 * registration with its scene's render system to being enabled.
 */
#include "platform/render/SpriteMask.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/RenderSystem.h"

namespace engine {

void SpriteMask::SetRange(int backOrder, int frontOrder) {
  isCustomRangeActive = true;
  backSortingOrder = backOrder;
  frontSortingOrder = frontOrder;
}

bool SpriteMask::Affects(int layer, int order) const {
  if (!isCustomRangeActive) return true;
  // Orders matter only within an equal layer: with both layer IDs 0 and a range of 2 to 5, order 2
  // fails and 5 passes.
  const bool afterBack = layer > backSortingLayerID || (layer == backSortingLayerID && order > backSortingOrder);
  const bool upToFront = layer < frontSortingLayerID || (layer == frontSortingLayerID && order <= frontSortingOrder);
  return afterBack && upToFront;
}

void SpriteMask::OnEnable() {
  if (RenderSystem* rs = RenderSystem::Of(scene())) rs->Register(this);
}

void SpriteMask::OnDisable() {
  if (system_) system_->Unregister(this);
}

}  // namespace engine
