/*
 * Keeps the coming special level drawn ahead of time, along with whether it will be a gem level.
 * Start subscribes to the game manager, and a game start, a restart or a passed special level each
 * lead to a new draw in SetNextSpecialLevel.
 */
#include "level/SpecialLevelsRandomizer.h"

#include <algorithm>

#include "game_flow/GameManager.h"
#include "level/LevelSpawner.h"
#include "level/LevelsContainer.h"
#include "progress/PlayerStuff.h"

namespace quimbly {

void SpecialLevelsRandomizer::Start() {
  GameManager* manager = GameManager::Instance();
  if (!manager) return;
  manager->GameStartedAddListener([this] { SetNextSpecialLevel(true); }, this);
  manager->GameRestartedAddListener([this] { SetNextSpecialLevel(true); }, this);
  manager->OnSpecialLevelPassedAddListener([this] { SetNextSpecialLevel(false); }, this);
}

void SpecialLevelsRandomizer::SetNextSpecialLevel(bool gameStart) {
  LevelSpawner* spawner = levelSpawner.Get();
  if (!spawner || !spawner->allLevels) return;
  nextSpecialLevel =
      spawner->allLevels->GetSpecialLevelWithRarity(spawner->PreviousSpecialLevelID(), spawner->СurrentSpecialLevelIndex());
  // Cleared first, so a missing player or an empty draw leaves it false.
  nextSpecialLevelIsGemLevel = false;
  const PlayerStuff* player = PlayerStuff::Instance();
  if (player && nextSpecialLevel.first) {
    const int levelID = nextSpecialLevel.first->levelID;
    const Skin skin = player->skinsLibrary.GetSkinWithLevelID(levelID);
    const std::vector<int>& owned = player->AvailableSkins();
    // The level is compared because the lookup may return a record that belongs to no such level.
    nextSpecialLevelIsGemLevel =
        skin.bossLevelID == levelID && std::find(owned.begin(), owned.end(), skin.skinID) != owned.end();
  }
  // Raised after both results are stored, so listeners read the new draw.
  if (gameStart) specialLevelSetOnGameStart.Invoke();
}

}  // namespace quimbly
