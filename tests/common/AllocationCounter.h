#pragma once
// Heap allocations made by this test program so far: a program whose CMakeLists adds
// AllocationCounter.cpp replaces the global operator new. Compare two readings around the code
// that must not allocate.
namespace engine::test {
long AllocationCount();
}
