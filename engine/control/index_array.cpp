#include "control/index_array.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace drovik {

void indexFault(const char *name, int dimension, int index, int lo, int hi) {
  std::fprintf(stderr, "drovik: index %d of dimension %d of %s is outside %d..%d\n", index,
               dimension, name, lo, hi);
  std::abort();
}

namespace {

// Own blocks from this size on are mapped; smaller ones come from the heap.
constexpr std::size_t kMappedBytes = std::size_t(64) << 10;

// Tables start on a cache line, large ones on a page.
constexpr std::size_t kLineBytes = 64;
constexpr std::size_t kPageBytes = 4096;

std::size_t roundUp(std::size_t n, std::size_t to) { return (n + to - 1) / to * to; }

void *mapZeroed(std::size_t bytes) {
  void *p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE,
                 -1, 0);
  if (p == MAP_FAILED)
    throw std::bad_alloc();
  return p;
}

} // namespace

TableArena::TableArena(std::size_t bytes)
    : base_(static_cast<char *>(mapZeroed(bytes))), size_(bytes) {}

TableArena::~TableArena() { munmap(base_, size_); }

void *TableArena::take(std::size_t bytes) {
#ifdef __SANITIZE_ADDRESS__
  // Under the address sanitizer each table keeps a block of its own, so that a stray access
  // past one is caught instead of landing in its neighbour.
  (void)bytes;
  return nullptr;
#else
  const std::size_t start = roundUp(used_, bytes >= kPageBytes ? kPageBytes : kLineBytes);
  if (start > size_ || bytes > size_ - start)
    return nullptr;
  used_ = start + bytes;
  return base_ + start;
#endif
}

ZeroedBlock::ZeroedBlock(std::size_t bytes, TableArena *arena) : bytes_(bytes) {
  if (arena && (data_ = arena->take(bytes)))
    return;
  if (bytes >= kMappedBytes) {
    source_ = Source::mapped;
    data_ = mapZeroed(bytes);
  } else {
    source_ = Source::heap;
    data_ = std::calloc(bytes, 1);
    if (!data_)
      throw std::bad_alloc();
  }
}

ZeroedBlock::~ZeroedBlock() {
  if (source_ == Source::mapped)
    munmap(data_, bytes_);
  else if (source_ == Source::heap)
    std::free(data_);
}

// Writing zeros, not handing pages back: a run reset clears what the run before used, and
// returned pages would fault in again at the next run, each fault costing more than the write
// (and, with runs at once, a flush of every processor's page cache of the process).
void ZeroedBlock::zeroPrefix(std::size_t bytes) {
  std::memset(data_, 0, std::min(bytes, bytes_));
}

} // namespace drovik
