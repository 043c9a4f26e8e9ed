#pragma once
// The immortality overlay: a skinned mesh on the worm body's own mesh and bones, drawn over the
// whole worm. It follows every rebuild of the body (growth, cuts), so it always covers it exactly.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {
class SkinnedMeshRenderer;
}

namespace quimbly {

class WormImmortalityMesh : public engine::Component {
 public:
  engine::Handle<engine::SkinnedMeshRenderer> body;     // the worm's body renderer
  engine::Handle<engine::SkinnedMeshRenderer> overlay;  // the one on this object when unset

  void OnEnable() override;
  void LateUpdate() override;

 private:
  void Follow();
};

}  // namespace quimbly
