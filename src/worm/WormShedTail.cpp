#include "worm/WormShedTail.h"

#include "cosmetics/Skin.h"
#include "game_flow/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/Material.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "progress/PlayerStuff.h"
#include "worm/WormController.h"

namespace quimbly {

void WormShedTail::Start() {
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
  engine::TexturePtr base, pattern;
  if (renderer && !renderer->materials.empty() && renderer->materials[0]) base = renderer->materials[0]->mainTexture();
  if (renderer && renderer->materials.size() > 1 && renderer->materials[1])
    pattern = renderer->materials[1]->mainTexture();
  Skin skin;
  if (PlayerStuff* player = PlayerStuff::Instance()) skin = player->GetActiveSkin();
  worm->InvokeShedTailCreated(renderer ? renderer->boneCount() : 0, base, pattern, skin.eyesOverAccessoire,
                              skin.eyesColor);
}

}  // namespace quimbly
