/*
 * Copies the body renderer's mesh, root bone and bones to the overlay, when enabled and then each
 * frame.
 */
#include "worm/WormImmortalityMesh.h"

#include "platform/core/GameObject.h"
#include "platform/render/SkinnedMeshRenderer.h"

namespace quimbly {

void WormImmortalityMesh::OnEnable() {
  if (!overlay) overlay = gameObject().GetComponent<engine::SkinnedMeshRenderer>();
  Follow();
}

// After the frame's rebuilds (growth tweens, cuts), before drawing.
void WormImmortalityMesh::LateUpdate() { Follow(); }

void WormImmortalityMesh::Follow() {
  engine::SkinnedMeshRenderer* from = body.Get();
  engine::SkinnedMeshRenderer* to = overlay.Get();
  if (!from || !to) return;
  // ApplyMesh creates a new mesh on each rebuild, so comparing pointers is enough to notice one
  // and idle frames copy nothing.
  if (to->sharedMesh == from->sharedMesh && to->boneCount() == from->boneCount()) return;
  to->sharedMesh = from->sharedMesh;
  to->rootBone = from->rootBone;
  to->SetBones(from->bones());
}

}  // namespace quimbly
