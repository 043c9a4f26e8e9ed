#pragma once
// The popup shown when a video is asked for without internet. Showing it plays its appear
// animation; its button fires the "Fade" trigger, and the end of that animation deactivates it.
#include <string_view>

#include "platform/ui/UIScreen.h"

namespace engine {
class Animator;
}

namespace quimbly {

class NoInternetPopup : public engine::ui::UIScreen {
 public:
  static constexpr const char* FADE_TRIGGER = "Fade";
  static constexpr const char* TITLE = "NO INTERNET";
  static constexpr const char* MESSAGE = "Connect to the internet to watch a video.";
  static constexpr const char* BUTTON = "OK";

  engine::Handle<engine::Animator> animator;  // on the popup object

  void Show();
  void StartClosing();
  void DeactivatePopup();

  // The fade animation's end event.
  bool HandleMessage(std::string_view name, const engine::MessageArg& arg) override;
};

}  // namespace quimbly
