/*
 * Each late update goes over the bones of the WormMeshGenerator on the same object and hangs
 * sprites on those that have none yet. The name of the child object is the only record of a
 * finished bone, so the component keeps no state. Bones that join the list later are picked up on
 * a following pass.
 */
#include "scene/PlaceholderWormLook.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "worm/SpringBone.h"
#include "worm/WormMeshGenerator.h"

namespace quimbly {

namespace {
constexpr const char* LOOK_NAME = "PlaceholderLook";

engine::SpriteRenderer* AddSprite(engine::Scene& scene, engine::Transform& parent, const char* asset, float size,
                                  glm::vec3 localPosition, int sortingOrder) {
  engine::GameObject* child = scene.CreateGameObject(LOOK_NAME, &parent);
  child->transform().SetLocalPosition(localPosition);
  auto* renderer = child->AddComponent<engine::SpriteRenderer>();
  renderer->sprite = engine::Sprite::FromAssetHeight(asset, size);
  renderer->sortingOrder = sortingOrder;
  return renderer;
}
}  // namespace

void PlaceholderWormLook::LateUpdate() {
  auto* generator = gameObject().GetComponent<WormMeshGenerator>();
  if (!generator) return;
  const float length = generator->wormNodeLength;
  const auto& bones = generator->SpringBones();
  for (std::size_t i = 0; i < bones.size(); ++i) {
    engine::Transform& bone = bones[i]->transform();
    // Without this test another set of sprites would pile up on the bone each frame.
    if (bone.Find(LOOK_NAME)) continue;
    // Tail blobs a little smaller, so the body tapers; drawn tail first, head on top.
    const float size = i == 0 ? 1.1f : 1.0f - 0.02f * static_cast<float>(i);
    // Bone 1 gets size 0.98 and order -1, bone 10 gets 0.8 and order -10. The blob sits half a
    // node length along the bone's x axis.
    AddSprite(scene(), bone, "art/placeholder/worm_segment.svg", size, {length * 0.5f, 0.0f, 0.0f},
              -static_cast<int>(i));
    if (i == 0) {
      AddSprite(scene(), bone, "art/placeholder/worm_eye.svg", 0.32f, {-0.05f, 0.22f, 0.0f}, 2);
      AddSprite(scene(), bone, "art/placeholder/worm_eye.svg", 0.32f, {-0.05f, -0.22f, 0.0f}, 2);
    }
  }
}

}  // namespace quimbly
