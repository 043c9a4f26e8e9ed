#include "platform/core/HeapSettings.h"

#include <cstdlib>  // defines __GLIBC__ on glibc

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace engine {

void ReturnLargeBlocksToTheSystem() {
#if defined(__GLIBC__)
  // A fixed threshold also stops glibc from moving it, and from moving the trim threshold with
  // it: that one is set too, so the heap's top keeps the renderer's per-frame buffers instead of
  // giving their pages back and faulting them in again every frame.
  mallopt(M_MMAP_THRESHOLD, 512 * 1024);
  mallopt(M_TRIM_THRESHOLD, 2 * 1024 * 1024);
#endif
}

}  // namespace engine
