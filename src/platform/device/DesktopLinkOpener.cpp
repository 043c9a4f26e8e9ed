/*
 * Checks that a link is a web address, then gives it to SDL, or only logs it and still reports
 * success when there is no real display.
 */
#include "platform/device/DesktopLinkOpener.h"

#include <SDL.h>

#include <cstring>

#include "platform/core/Log.h"

namespace engine {

bool IsWebUrl(const std::string& url) {
  const bool web = url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
  if (!web) return false;
  // Unsigned, so UTF-8 bytes from 0x80 up pass, while spaces, control characters and DEL are
  // refused.
  for (unsigned char c : url)
    if (c <= ' ' || c == 0x7f) return false;
  return true;
}

namespace {
bool HasRealDisplay() {
  // Null when no video driver is initialised.
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver && std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0;
}
}  // namespace

bool DesktopLinkOpener::Open(const std::string& url) {
  if (!IsWebUrl(url)) {
    Log::Error("Links: refused to open \"" + url + "\" (not a web link)");
    return false;
  }
  if (!HasRealDisplay()) {
    Log::Info("Links: would open " + url);
    return true;
  }
  if (SDL_OpenURL(url.c_str()) != 0) {
    Log::Error("Links: cannot open " + url + ": " + SDL_GetError());
    return false;
  }
  Log::Info("Links: opened " + url);
  return true;
}

}  // namespace engine
