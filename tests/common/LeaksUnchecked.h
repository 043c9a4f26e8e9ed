#pragma once
// While one lives, the leak checker ignores what this thread allocates: Mesa's GL keeps some of
// what it allocates after it is unloaded. The same drawing is checked for leaks on the software
// renderer.
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace quimbly::test {

struct LeaksUnchecked {
#if defined(__SANITIZE_ADDRESS__)
  LeaksUnchecked() { __lsan_disable(); }
  ~LeaksUnchecked() { __lsan_enable(); }
  LeaksUnchecked(const LeaksUnchecked&) = delete;
  LeaksUnchecked& operator=(const LeaksUnchecked&) = delete;
#endif
};

}  // namespace quimbly::test
