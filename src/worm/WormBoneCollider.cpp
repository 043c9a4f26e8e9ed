/*
 * Fits a trigger box to one bone, reusing a box already there, so a repeated call only resizes it.
 */
#include "worm/WormBoneCollider.h"

#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider2D.h"

namespace quimbly {

namespace {
constexpr float SEGMENT_WIDTH = 0.9f;
}

void WormBoneCollider::Initialize(float boneLength) {
  auto* box = gameObject().GetComponent<engine::BoxCollider2D>();
  if (!box) box = gameObject().AddComponent<engine::BoxCollider2D>();
  box->isTrigger = true;
  box->size = {boneLength, SEGMENT_WIDTH};
  // Half the length shifts the box forward: length 0.5 covers x from 0 to 0.5.
  box->offset = {boneLength * 0.5f, 0.0f};
}

}  // namespace quimbly
