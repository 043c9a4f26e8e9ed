#pragma once
// The wormhole start: the worm dives into a hole, the screen fades to black while the column is
// rebuilt several levels down, and the worm comes out of another hole at the spawn point.
#include "platform/core/Component.h"
#include "platform/core/EventAccessors.h"

namespace engine::ui {
class Image;
}

namespace quimbly {

class GameManager;

class LevelSkiper : public engine::Component {
 public:
  static constexpr float FADE_TIME = 0.4f;
  static constexpr float FADE_BACK_DELAY = 0.1f;
  static constexpr float EXIT_HOLE_STAY = 1.0f;

  // Scene data (each optional: without them the skip happens with the same timing, unseen).
  engine::Handle<engine::GameObject> entryHole, exitHole;
  engine::Handle<engine::ui::Image> faderImage;

  static LevelSkiper* Instance();

  // Starts the skip animation of a wormhole start and tells the hub when the levels are skipped.
  // Call before the hub's object is activated.
  void SubscribeTo(GameManager& manager);

  void StartSkipAnimation();
  void SkipLevels();
  void DeactivateExitHoleWithDelay();
  void DeactivateExitHole();

  bool Skipping() const { return skipping; }

  QUIMBLY_EVENT_ACCESSORS(LevelsSkipTriggered, levelsSkipTriggered)

 private:
  void InTheDark();
  void ComeOut();
  engine::Event<> levelsSkipTriggered;
  bool skipping = false;
};

}  // namespace quimbly
