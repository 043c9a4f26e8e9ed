/*
 * Replaces the global operator new and delete, counting allocations from all threads in one
 * atomic.
 */
#include "AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long> allocations{0};
}

void* operator new(std::size_t size) {
  ++allocations;
  // malloc(0) may return null, which would throw here, so zero becomes one.
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace engine::test {
long AllocationCount() { return allocations.load(); }
}  // namespace engine::test
