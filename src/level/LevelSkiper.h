#pragma once
// Minimal stand-in until the special levels are built: the level-skip start without holes or fades.
#include "game_flow/EventAccessors.h"
#include "platform/core/Component.h"

namespace quimbly {

class LevelSkiper : public engine::Component {
 public:
  void StartSkipAnimation();
  void SkipLevels();

  QUIMBLY_EVENT_ACCESSORS(LevelsSkipTriggered, levelsSkipTriggered)

 private:
  engine::Event<> levelsSkipTriggered;
};

}  // namespace quimbly
