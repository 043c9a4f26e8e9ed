/*
 * Replaces the global operator new and delete so that plain, array and nothrow allocations are
 * counted, then served by malloc. Deleting hands the block to free, its counterpart, and leaves
 * the count alone: the number only grows.
 */
#include "common/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
// Atomic because threads may allocate at the same time.
std::atomic<long> allocations{0};

void* Allocate(std::size_t size) {
  ++allocations;
  // malloc may answer a size of 0 with null, but operator new must not, so one byte is requested
  // instead.
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* AllocateNoThrow(std::size_t size) noexcept {
  ++allocations;
  return std::malloc(size ? size : 1);
}
}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return AllocateNoThrow(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return AllocateNoThrow(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace engine::test {
long AllocationCount() { return allocations.load(); }
}  // namespace engine::test
