#pragma once
// The rounded end of the worm's tail (and of cut-off pieces): a sprite mask that trims the
// outline mesh, a cap that rounds the body's square end, and the shadow under the tail tip.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {
class GameObject;
class SpriteRenderer;
}  // namespace engine

namespace quimbly {

class WormTailMask : public engine::Component {
 public:
  // Scene data.
  engine::Handle<engine::GameObject> shadow;
  engine::Handle<engine::SpriteRenderer> cap;

  void HandleShadowActiveState(bool active);
  bool ShadowActive() const;
  // The mask acts on sorting orders in (back, front]; the cap is drawn at `front`.
  void SetSortingRange(int back, int front);
};

}  // namespace quimbly
