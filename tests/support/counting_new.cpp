/*
 * Replaces global operator new and delete so that every new bumps a relaxed atomic counter, which
 * allocationCount reads; memory comes from malloc and goes back through free.
 */
#include "support/counting_new.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<long> allocations{0};

} // namespace

long drovik::testing::allocationCount() { return allocations.load(std::memory_order_relaxed); }

void *operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  // A zero-size request asks malloc for one byte, so new still returns a usable non-null pointer.
  if (void *p = std::malloc(size == 0 ? 1 : size))
    return p;
  throw std::bad_alloc();
}
void operator delete(void *p) noexcept { std::free(p); }
void operator delete(void *p, std::size_t) noexcept { std::free(p); }
