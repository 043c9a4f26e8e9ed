#pragma once
// Starts the social SDK when created (and asks for the game's 60 frames per second); once it is
// up, and every time the app comes back from the background, it reports an app activation.
#include "platform/core/Component.h"

namespace quimbly {

class SocialSdkInitializator : public engine::Component {
 public:
  static constexpr int TARGET_FRAME_RATE = 60;

  void Awake() override;
  void OnApplicationPause(bool paused) override;

 private:
  static void ActivateIfInitialized();
};

}  // namespace quimbly
