/*
 * Decides once, on first enable, whether this egg stays, disappears or is replaced by a gem, then
 * follows it until it is collected or removed. The choice rests on skinID, which SetSkinID fills
 * in when the level has a skin the player lacks. Tying the egg to the worm starts the level-end
 * watch that leads to CollectEgg; dropping it ends that watch.
 */
#include "level/SkinEgg.h"

#include <algorithm>

#include "game_flow/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/SpriteRenderer.h"
#include "progress/PlayerStuff.h"
#include "worm/WormController.h"

namespace quimbly {

void SkinEgg::OnEnable() {
  if (placed) return;
  placed = true;
  GameManager* manager = GameManager::Instance();
  if (!manager) return;
  WormController* worm = WormOf(*manager);
  // One carried object at a time: an egg gives way if the worm holds something or another object
  // has been marked as spawned.
  if ((worm && worm->PickedUpObject()) || manager->ObjectToCarrySpawned()) {
    scene().Destroy(&gameObject());
    return;
  }
  SetSkinID();
  // Marked before the gem swap, so an egg that becomes a gem still claims the place.
  manager->MarkThatObjectToCarryWasSpawned();
  WatchRestart([this] { DestroyMe(); });
  if (skinID == -1) {
    engine::Transform* parent = transform().parent();
    scene().Instantiate(gemToCarryTemplate, transform().position(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f), parent);
    scene().Destroy(&gameObject());
  }
}

// Every early return leaves skinID as it was, normally -1. For a level whose skin is 5, owning {1,
// 5} keeps -1 and leads to the gem, while owning {1} sets 5.
void SkinEgg::SetSkinID() {
  GameManager* manager = GameManager::Instance();
  const PlayerStuff* player = PlayerStuff::Instance();
  if (!manager || !player) return;
  const int levelID = manager->CurrentSpecialLevelID();
  const Skin skin = player->skinsLibrary.GetSkinWithLevelID(levelID);
  // A level no skin is won in gives the super ruby: the catalogue's empty record is no skin.
  if (skin.bossLevelID != levelID || skin.skinID <= 0) return;
  const std::vector<int>& owned = player->AvailableSkins();
  if (std::find(owned.begin(), owned.end(), skin.skinID) == owned.end()) skinID = skin.skinID;
}

void SkinEgg::TieToWorm(WormMeshGenerator& generator) {
  ObjectToCarry::TieToWorm(generator);
  WatchTipBone();
  WatchLevelEnd([this] { CollectEgg(); });
}

void SkinEgg::Drop() {
  if (!IsCarried()) return;
  ObjectToCarry::Drop();
  // Without this a dropped egg would still be collected at the level end.
  StopWatchingLevelEnd();
  if (engine::SpriteRenderer* renderer = eggSprite.Get(); renderer && greyEggVersion) renderer->sprite = greyEggVersion;
}

engine::Event<int>& SkinEgg::SkinCollected() {
  static engine::Event<int> event;
  return event;
}

void SkinEgg::CollectEgg() {
  StopWatchingHub();
  if (PlayerStuff* player = PlayerStuff::Instance(); player && skinID > 0) {
    // Added before the event, so listeners already find the skin among the player's own.
    player->AddNewSkin(skinID);
    SkinCollected().Invoke(skinID);
  }
  PrizeCollected().Invoke();
  scene().Destroy(&gameObject());
}

void SkinEgg::DestroyMe() {
  StopWatchingHub();
  scene().Destroy(&gameObject());
}

}  // namespace quimbly
