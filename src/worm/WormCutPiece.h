#pragma once
// What a cut leaves behind: a piece of body on bones of its own, dressed in the worm's skin. A
// piece cut off by a hazard greys as dead and lies as a skeleton later; a shed tail runs off with
// a face at its far end.
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "worm/WormStrip.h"

namespace quimbly {

class WormMeshGenerator;

// `rotations` are the world rotations of the removed bones in chain order; `anchor` is where the
// first of them was.
void BuildCutPiece(WormMeshGenerator& worm, const WormStrip::Removed& removed, const std::vector<glm::quat>& rotations,
                   glm::vec3 anchor, glm::vec3 cutPosition, bool shedTail);

}  // namespace quimbly
