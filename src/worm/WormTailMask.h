#pragma once
// The rounded end of the worm's tail (and of cut-off pieces): a sprite mask that trims the
// outline mesh, a cap that rounds the body's square end, and the shadow under the tail tip.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {
class GameObject;
class SpriteMask;
class SpriteRenderer;
}  // namespace engine

namespace quimbly {

class WormTailMask : public engine::Component {
 public:
  // Scene data.
  engine::Handle<engine::GameObject> shadow;
  engine::Handle<engine::SpriteRenderer> cap;
  engine::Handle<engine::SpriteMask> bodyMask;  // rounds the strip drawn just below the cap

  void HandleShadowActiveState(bool active);
  bool ShadowActive() const;
  // The mask trims the outline in (back, front], the body mask what is drawn at `back`; the cap
  // is drawn at `front`.
  void SetSortingRange(int back, int front);
};

}  // namespace quimbly
