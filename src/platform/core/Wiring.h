#pragma once
// A reference the scene must set. A missing one is a wiring mistake of the scene's builder: in
// the sanitizer build (any build without NDEBUG) it stops the program at once, naming the
// reference, instead of a component silently doing nothing; a release build logs it and goes on
// without the reference.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/core/Log.h"

namespace engine {

// True when `set`; `what` names the reference ("Relief.mainCamera").
inline bool Wired(bool set, const char* what) {
  if (!set) {
    Log::Error(std::string("Not wired: ") + what);
#ifndef NDEBUG
    std::fprintf(stderr, "Not wired: %s\n", what);
    std::abort();
#endif
  }
  return set;
}

}  // namespace engine
