#pragma once
// Opens web links in the desktop's browser (SDL_OpenURL). Without a real display (the offscreen
// or dummy video driver, or no video at all: tests, --headless, the bot) the link is only
// logged, so a test run never starts a browser.
#include "platform/device/LinkOpener.h"

namespace engine {

class DesktopLinkOpener final : public LinkOpener {
 public:
  bool Open(const std::string& url) override;
};

}  // namespace engine
