#pragma once
// Fixed-size arrays indexed the engine's way: each dimension has its own first and last index
// (1-based, or 0-based where a slot 0 holds a count). Indexes are checked when
// DROVIK_INDEX_CHECKS is defined (test and debug builds); a bad index aborts with the array's
// name, so a fault shows where it happened instead of corrupting a neighbouring table.

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <memory>
#include <new>
#include <type_traits>

namespace drovik {

// One dimension of a table: its first and last index. `byLink` marks a first dimension that is
// indexed by link ID, which lets the run reset clear only the link slots a run used.
struct Dim {
  int lo;
  int hi;
  bool byLink = false;
  constexpr int extent() const { return hi - lo + 1; }
};

[[noreturn]] void indexFault(const char *name, int dimension, int index, int lo, int hi);

template <class T, Dim... D> class IndexArray {
public:
  static_assert(sizeof...(D) >= 1, "an array needs at least one dimension");
  static_assert(std::is_arithmetic_v<T>, "zeroed storage must read as 0");
  static constexpr std::size_t kSize = (std::size_t(D.extent()) * ...);
  static constexpr Dim kDims[sizeof...(D)] = {D...};
  // Elements of one slice of the first dimension (one link of a link table).
  static constexpr std::size_t kRowSize = kSize / std::size_t(kDims[0].extent());

  // The storage comes zeroed from calloc, so a table that starts at 0 costs no memory until it
  // is used.
  explicit IndexArray(const char *name, T initial = T{})
      : name_(name), data_(static_cast<T *>(std::calloc(kSize, sizeof(T)))) {
    if (!data_)
      throw std::bad_alloc();
    if (initial != T{})
      fill(initial);
  }
  IndexArray(const IndexArray &) = delete;
  IndexArray &operator=(const IndexArray &) = delete;

  template <class... Ix> T &operator()(Ix... ix) { return data_[offset(int(ix)...)]; }
  template <class... Ix> const T &operator()(Ix... ix) const { return data_[offset(int(ix)...)]; }

  void fill(T value) { std::fill(data_.get(), data_.get() + kSize, value); }
  // Sets the first `rows` slices of the first dimension to `value`.
  void fillRows(int rows, T value) {
    std::size_t end = std::min(std::size_t(rows < 0 ? 0 : rows) * kRowSize, kSize);
    std::fill(data_.get(), data_.get() + end, value);
  }
  const char *name() const { return name_; }
  T *data() { return data_.get(); }

private:
  template <class... Ix> std::size_t offset(Ix... ix) const {
    static_assert(sizeof...(Ix) == sizeof...(D), "wrong number of indexes");
    const int idx[] = {ix...};
    std::size_t off = 0;
    for (std::size_t d = 0; d < sizeof...(D); ++d) {
#ifdef DROVIK_INDEX_CHECKS
      if (idx[d] < kDims[d].lo || idx[d] > kDims[d].hi)
        indexFault(name_, int(d) + 1, idx[d], kDims[d].lo, kDims[d].hi);
#endif
      off = off * std::size_t(kDims[d].extent()) + std::size_t(idx[d] - kDims[d].lo);
    }
    return off;
  }

  struct Free {
    void operator()(T *p) const { std::free(p); }
  };
  const char *name_;
  std::unique_ptr<T[], Free> data_;
};

} // namespace drovik
