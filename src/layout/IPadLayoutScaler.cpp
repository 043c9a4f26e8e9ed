/*
 * Checks at start whether the device counts as a large tablet and, if so, rescales one list of
 * objects and shifts another.
 */
#include "layout/IPadLayoutScaler.h"

#include "platform/core/Transform.h"
#include "platform/render/Screen.h"

namespace quimbly {

std::string IPadLayoutScaler::deviceModel;

bool IPadLayoutScaler::IsLargeTablet(const std::string& model, int screenWidth) {
  return model.find("iPad") != std::string::npos || screenWidth == TABLET_WIDTH;
}

void IPadLayoutScaler::Start() {
  if (!IsLargeTablet(deviceModel, engine::Screen::width())) return;
  for (const ObjectScalePair& pair : objectScalePairs)
    if (pair.objectTransform) pair.objectTransform->SetLocalScale({pair.scale.x, pair.scale.y, 0.0f});
  // Offsets add to the current position, while the scales above replace the old ones, so a second
  // run would shift the objects again.
  for (const ObjectOffsetPair& pair : objectOffsetPairs)
    if (pair.objectTransform) pair.objectTransform->SetLocalPosition(pair.objectTransform->localPosition() + pair.offset);
}

}  // namespace quimbly
