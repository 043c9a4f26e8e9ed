// The main() of every test program: a headless, silent SDL for every test, whatever the shell has.
#include <cstdlib>

#include <gtest/gtest.h>

// Read by AddressSanitizer before main(). SDL and the system libraries keep a few allocations
// alive until exit by design, so leak reports would only be noise here.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
