#pragma once
// The trigger box of one body segment: obstacles tell by the bone's tag whether a touch cuts the
// tail there ("WormBone") or kills the worm ("Player").
#include "platform/core/Component.h"

namespace engine {
class BoxCollider2D;
}

namespace quimbly {

class WormBoneCollider : public engine::Component {
 public:
  // Makes the bone's box collider a trigger covering the segment: (length, 0.9) from the bone's
  // origin along its x axis.
  void Initialize(float boneLength);
};

}  // namespace quimbly
