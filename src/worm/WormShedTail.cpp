/*
 * Moves a shed tail down the column every frame, reports it to the worm once and removes it after
 * its lifetime. The report takes the bone count and textures from the tail's own renderer and the
 * eye settings from the active skin.
 */
#include "worm/WormShedTail.h"

#include "cosmetics/Skin.h"
#include "game_flow/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/Material.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "progress/PlayerStuff.h"
#include "worm/WormController.h"

namespace quimbly {

void WormShedTail::Start() {
  // The report has to come before the destruction: at 1 s the object has 3 of its 4 s left, so its
  // renderer can still be read.
  Invoke("Announce", ANNOUNCE_DELAY, [this] { Announce(); });
  scene().Destroy(&gameObject(), LIFETIME);
}

void WormShedTail::Update() {
  transform().Translate({0.0f, -SPEED * engine::Time::deltaTime(), 0.0f}, true);
}

void WormShedTail::Announce() {
  GameManager* manager = GameManager::Instance();
  WormController* worm = manager ? WormOf(*manager) : nullptr;
  if (!worm) return;
  auto* renderer = gameObject().GetComponentInChildren<engine::SkinnedMeshRenderer>(true);
  // Resolved here, not read from the last draw: a run that only simulates has drawn nothing yet.
  engine::RenderSystem* render = engine::RenderSystem::Of(scene());
  auto textureOf = [&](std::size_t i) -> engine::TexturePtr {
    // Slot 0 is the base and slot 1 the pattern. A missing renderer, slot or material gives a null
    // texture, and the report still goes out.
    if (!renderer || renderer->materials.size() <= i || !renderer->materials[i]) return nullptr;
    const engine::Material& material = *renderer->materials[i];
    return render ? material.ResolveTexture(render->textures()) : material.mainTexture();
  };
  engine::TexturePtr base = textureOf(0), pattern = textureOf(1);
  Skin skin;
  if (PlayerStuff* player = PlayerStuff::Instance()) skin = player->GetActiveSkin();
  worm->InvokeShedTailCreated(renderer ? renderer->boneCount() : 0, base, pattern, skin.eyesOverAccessoire,
                              skin.eyesColor);
}

}  // namespace quimbly
