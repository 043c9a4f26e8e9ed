/*
 * Turns the part of the body removed by a cut into an object of its own. It dresses a template in
 * the worm's skin, closes the removed strip at the cut line, and lays out a straight chain of
 * bones to bind the mesh to. Only then does it bend the chain into its old pose and move the piece
 * into place. CutOnCertainBone calls it last, after the worm has its replacement segment.
 */
#include "worm/WormCutPiece.h"

#include <cmath>
#include <cstddef>

#include "game_flow/WormSkeletonMemorials.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/render/Material.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "worm/WormDressing.h"
#include "worm/WormMeshGenerator.h"

namespace quimbly {

void BuildCutPiece(WormMeshGenerator& worm, const WormStrip::Removed& removed, const std::vector<glm::quat>& rotations,
                   glm::vec3 anchor, glm::vec3 cutPosition, bool shedTail) {
  const engine::Template& tmpl = shedTail ? worm.shedTailTemplate : worm.cutPieceTemplate;
  if (!tmpl.build) return;
  engine::Scene& scene = worm.scene();
  // The strip's vertices are in the worm root's space, so the piece starts at the worm's position
  // and moves only once its mesh is bound.
  engine::GameObject* piece = scene.Instantiate(tmpl, worm.transform().position());
  engine::SkinnedMeshRenderer* renderer = piece->GetComponentInChildren<engine::SkinnedMeshRenderer>(true);
  if (!renderer) return;
  WormDressing& dressing = worm.Dressing();
  dressing.TransferSkinToSkinnedMeshRenderer(renderer, shedTail);

  // The cut line is the worm's new previous-bottom corners.
  const WormStrip& strip = worm.Strip();
  WormStrip::Piece body =
      WormStrip::CutPiece(removed, strip.Vertices()[static_cast<std::size_t>(strip.PrevBottomLeft())],
                          strip.Vertices()[static_cast<std::size_t>(strip.PrevBottomRight())]);
  engine::MeshPtr mesh = engine::Mesh::Create();
  mesh->vertices = std::move(body.vertices);
  mesh->uv = std::move(body.uvs);
  mesh->boneWeights = std::move(body.weights);

  const int k = removed.segments;
  const float length = worm.wormNodeLength;
  std::vector<engine::Transform*> pieceBones;
  pieceBones.reserve(static_cast<std::size_t>(k));
  for (int j = 0; j < k; ++j) {
    engine::Transform* parent = j == 0 ? &piece->transform() : pieceBones.back();
    engine::GameObject* go = scene.CreateGameObject("Bone", parent);
    if (j == 0) {
      go->transform().SetLocalEulerAngles({0.0f, 0.0f, -90.0f});
      go->transform().SetPosition(anchor);
    } else {
      go->transform().SetLocalPosition({length, 0.0f, 0.0f});
    }
    pieceBones.push_back(&go->transform());
  }
  // Sampled while the chain is straight, as the strip is. Bending the bones first would bake the
  // bend into the bind and distort the mesh.
  for (engine::Transform* b : pieceBones)
    mesh->bindposes.push_back(b->worldToLocalMatrix() * piece->transform().localToWorldMatrix());
  mesh->SetTriangles(std::move(body.triangles));

  if (shedTail) {
    renderer->sortingOrder = 0;
    dressing.PutMaskOnHead(*pieceBones.back(), 1, true);
    dressing.PutMaskOnTail(*pieceBones.front(), 0, true, true);
  } else {
    renderer->sortingOrder = -1;
    dressing.PutMaskOnTail(*pieceBones.back(), -1, true, false);
  }
  // Parents turn before their children, because turning a parent would swing a child already set.
  // The list is read backwards: with k = 3, bone 0 takes rotations[2].
  for (int j = 0; j < k; ++j)
    pieceBones[static_cast<std::size_t>(j)]->SetRotation(rotations[static_cast<std::size_t>(k - 1 - j)]);

  renderer->sharedMesh = mesh;
  renderer->SetBones(pieceBones);
  renderer->rootBone = pieceBones.front();
  const glm::vec3 root = worm.transform().position();
  float y = root.y;
  // With a length of 0.5 and the root at x 2, a cut at x 2.3 lowers the piece by 0.5, while one at
  // x 2.6 leaves it at the root's height.
  if (std::abs(cutPosition.x - root.x) < length) y -= length;
  piece->transform().SetPosition({cutPosition.x, y, 0.0f});
  if (renderer->materials.size() > 1 && renderer->materials[1]) {
    engine::Material& pattern = *renderer->materials[1];
    pattern.mainTextureScale = {1.0f, worm.skinTextureOffset.y * static_cast<float>(k)};
    pattern.mainTextureOffset = {0.0f, 1.0f - worm.skinTextureOffset.y * static_cast<float>(k)};
  }

  // DeathAnimation may swap materials and tile them by the renderer's bone count, so the bones
  // must be set by now.
  if (!shedTail) {
    dressing.DeathAnimation(renderer, false);
    if (WormSkeletonMemorials* memorials = WormSkeletonMemorials::Instance()) {
      const glm::vec3 p = pieceBones.front()->position();
      memorials->PrepairWormSkeleton(pieceBones, {p.x, p.y}, true);
    }
  }
}

}  // namespace quimbly
