#include "platform/render/SvgReader.h"

#include <SDL.h>
#include <SDL_image.h>

#if defined(__SANITIZE_ADDRESS__)
#define QUIMBLY_LSAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUIMBLY_LSAN 1
#endif
#endif
#ifdef QUIMBLY_LSAN
#include <sanitizer/lsan_interface.h>
#endif

namespace engine {

SDL_Surface* ReadSvg(SDL_RWops* rw, int width, int height) {
#ifdef QUIMBLY_LSAN
  // SDL_image 2.6 loses 16 bytes on every SVG it fails to parse; that is its leak, not ours, and
  // the only one we cannot close, so it alone is kept out of the leak reports.
  __lsan::ScopedDisabler libraryLeak;
#endif
  return width > 0 || height > 0 ? IMG_LoadSizedSVG_RW(rw, width, height) : IMG_LoadSVG_RW(rw);
}

}  // namespace engine
