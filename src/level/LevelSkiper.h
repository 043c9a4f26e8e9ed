#pragma once
// Minimal stand-in until the special levels are built: the level-skip start without holes or fades.
#include "platform/core/EventAccessors.h"
#include "platform/core/Component.h"

namespace quimbly {

class GameManager;

class LevelSkiper : public engine::Component {
 public:
  static LevelSkiper* Instance();

  // Starts the skip animation of a wormhole start and tells the hub when the levels are skipped.
  // Call before the hub's object is activated.
  void SubscribeTo(GameManager& manager);

  void StartSkipAnimation();
  void SkipLevels();

  QUIMBLY_EVENT_ACCESSORS(LevelsSkipTriggered, levelsSkipTriggered)

 private:
  engine::Event<> levelsSkipTriggered;
};

}  // namespace quimbly
