#include "control/index_array.h"

#include <sys/mman.h>
#include <unistd.h>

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

// Blocks from this size on are mapped; smaller ones come from the heap. Mapped pages cost
// nothing until touched, where the heap may have to clear a block that it reuses.
constexpr std::size_t kMappedBytes = std::size_t(64) << 10;

std::size_t pageBytes() {
  static const std::size_t page = std::size_t(sysconf(_SC_PAGESIZE));
  return page;
}

} // namespace

ZeroedBlock::ZeroedBlock(std::size_t bytes) : bytes_(bytes), mapped_(bytes >= kMappedBytes) {
  if (mapped_) {
    data_ = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (data_ == MAP_FAILED)
      throw std::bad_alloc();
  } else {
    data_ = std::calloc(bytes, 1);
    if (!data_)
      throw std::bad_alloc();
  }
}

ZeroedBlock::~ZeroedBlock() {
  if (mapped_)
    munmap(data_, bytes_);
  else
    std::free(data_);
}

void ZeroedBlock::zeroPrefix(std::size_t bytes) {
  bytes = std::min(bytes, bytes_);
  // A mapped block starts on a page: its whole pages go back to the system (they read as zero
  // when next touched) and only the partial last page is written.
  const std::size_t whole = mapped_ ? bytes / pageBytes() * pageBytes() : 0;
  if (whole > 0 && madvise(data_, whole, MADV_DONTNEED) != 0)
    std::memset(data_, 0, whole);
  std::memset(static_cast<char *>(data_) + whole, 0, bytes - whole);
}

} // namespace drovik
