#include "platform/core/HeapSettings.h"

#include <cstdlib>  // defines __GLIBC__ on glibc

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace engine {

void ReturnLargeBlocksToTheSystem() {
#if defined(__GLIBC__)
  // A fixed threshold also stops glibc from moving it.
  mallopt(M_MMAP_THRESHOLD, 512 * 1024);
#endif
}

}  // namespace engine
