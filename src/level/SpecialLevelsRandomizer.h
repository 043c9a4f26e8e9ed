#pragma once
// Draws the run's next special level in advance, so that the HUD can show what is coming, and
// whether it ends in a super ruby (its skin is owned already) rather than a skin egg.
#include <memory>
#include <utility>

#include "platform/core/EventAccessors.h"
#include "level/Level.h"
#include "game_flow/SpecialLevelRarity.h"
#include "platform/core/Component.h"

namespace quimbly {

class LevelSpawner;
struct LevelsContainer;

class SpecialLevelsRandomizer : public engine::Component {
 public:
  engine::Handle<LevelSpawner> levelSpawner;

  void Start() override;

  void SetNextSpecialLevel(bool gameStart);
  const std::pair<LevelPtr, SpecialLevelRarity>& NextSpecialLevel() const { return nextSpecialLevel; }
  bool NextSpecialLevelIsGemLevel() const { return nextSpecialLevelIsGemLevel; }

  QUIMBLY_EVENT_ACCESSORS(SpecialLevelSetOnGameStart, specialLevelSetOnGameStart)

 private:
  std::pair<LevelPtr, SpecialLevelRarity> nextSpecialLevel{nullptr, SpecialLevelRarity::None};
  bool nextSpecialLevelIsGemLevel = false;
  engine::Event<> specialLevelSetOnGameStart;
};

}  // namespace quimbly
