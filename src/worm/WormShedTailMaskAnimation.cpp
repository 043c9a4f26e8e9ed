/*
 * Plays the pinch sprites on the mask as a coroutine, then has the generator cut the body at the
 * bone this object hangs from.
 */
#include "worm/WormShedTailMaskAnimation.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/SpriteMask.h"
#include "worm/SpringBone.h"
#include "worm/WormMeshGenerator.h"

namespace quimbly {

void WormShedTailMaskAnimation::Start() { StartCoroutine(Animate()); }

engine::Routine WormShedTailMaskAnimation::Animate() {
  auto* mask = gameObject().GetComponent<engine::SpriteMask>();
  for (const auto& sprite : animationSprites) {
    if (mask) mask->sprite = sprite;
    co_await engine::Seconds{FRAME_TIME};
  }
  // Looked up after the last wait, since the parent or the generator may be gone by then; three
  // sprites take 3 * 0.05 = 0.15 s.
  engine::Transform* parent = transform().parent();
  WormMeshGenerator* owner = generator.Get();
  if (!parent || !owner) co_return;
  if (auto* bone = parent->gameObject().GetComponent<SpringBone>())
    owner->CutOnCertainBone(bone, parent->position(), true);
}

}  // namespace quimbly
