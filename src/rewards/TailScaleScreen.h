#pragma once
// Minimal stand-in until the tail scale is built: when the worm has shed its tail at a level's
// end, the state passes through TailScale for a moment and the next level starts. No scale, no
// rewards yet.
#include "platform/ui/UIScreen.h"
#include "platform/core/Object.h"

namespace quimbly {

class WormController;

class TailScaleScreen : public engine::ui::UIScreen {
 public:
  static constexpr float SECONDS_ON_SCREEN = 1.0f;

  void InitScreen() override;

 private:
  void FollowNewWorm();
  void OnShedTailCreated();
  void Continue();

  engine::Handle<WormController> followedWorm;
  bool initialized = false;
};

}  // namespace quimbly
