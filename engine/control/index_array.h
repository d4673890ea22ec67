#pragma once
// Fixed-size arrays indexed the engine's way: each dimension has its own first and last index
// (1-based, or 0-based where a slot 0 holds a count). Indexes are checked when
// DROVIK_INDEX_CHECKS is defined (test and debug builds); a bad index aborts with the array's
// name, so a fault shows where it happened instead of corrupting a neighbouring table.

#include <algorithm>
#include <cstddef>
#include <type_traits>
#include <utility>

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

// Stops with the array's name when `index` lies outside dimension `dimension` (counted from 1);
// does nothing unless DROVIK_INDEX_CHECKS is defined.
inline void checkIndex([[maybe_unused]] const char *name, [[maybe_unused]] int dimension,
                       [[maybe_unused]] int index, [[maybe_unused]] Dim dim) {
#ifdef DROVIK_INDEX_CHECKS
  if (index < dim.lo || index > dim.hi)
    indexFault(name, dimension, index, dim.lo, dim.hi);
#endif
}

// Zeroed storage for the tables of one engine state, cut from a single mapping reserved when the
// state is made: one system call maps (and one unmaps) all its tables, pages no run touches cost
// no memory, and no heap bookkeeping shares a table's pages. Each new state faults in only the
// pages its runs use, which is what the runs of an execution at once pay for their states.
class TableArena {
public:
  explicit TableArena(std::size_t bytes);
  ~TableArena();
  TableArena(const TableArena &) = delete;
  TableArena &operator=(const TableArena &) = delete;

  // `bytes` of zeroed storage, or nullptr when the arena has no room left.
  void *take(std::size_t bytes);

private:
  char *base_;
  std::size_t size_;
  std::size_t used_ = 0;
};

// Zero-filled storage for a table: from an arena when one is given and has room, else its own
// (large blocks mapped from the system, so that their untouched pages cost no memory).
class ZeroedBlock {
public:
  explicit ZeroedBlock(std::size_t bytes, TableArena *arena = nullptr);
  ~ZeroedBlock();
  ZeroedBlock(const ZeroedBlock &) = delete;
  ZeroedBlock &operator=(const ZeroedBlock &) = delete;

  void *data() const { return data_; }
  // Sets the first `bytes` bytes to zero.
  void zeroPrefix(std::size_t bytes);

private:
  enum class Source { arena, heap, mapped };
  void *data_ = nullptr;
  std::size_t bytes_;
  Source source_ = Source::arena;
};

template <class T, Dim... D> class IndexArray {
public:
  static_assert(sizeof...(D) >= 1, "an array needs at least one dimension");
  static_assert(std::is_arithmetic_v<T>, "zeroed storage must read as 0");
  static constexpr std::size_t kSize = (std::size_t(D.extent()) * ...);
  static constexpr Dim kDims[sizeof...(D)] = {D...};
  // Elements of one slice of the first dimension (one link of a link table).
  static constexpr std::size_t kRowSize = kSize / std::size_t(kDims[0].extent());

  // The storage starts zeroed, so a table that starts at 0 costs no memory until it is used.
  // With `filled` false the storage stays zeroed whatever `initial` is: the owner fills the
  // parts it uses when it first uses them.
  explicit IndexArray(const char *name, T initial = T{}, bool filled = true,
                      TableArena *arena = nullptr)
      : name_(name), block_(kSize * sizeof(T), arena), data_(static_cast<T *>(block_.data())) {
    if (filled && initial != T{})
      fill(initial);
  }
  IndexArray(const IndexArray &) = delete;
  IndexArray &operator=(const IndexArray &) = delete;

  template <class... Ix> T &operator()(Ix... ix) { return data_[offset(int(ix)...)]; }
  template <class... Ix> const T &operator()(Ix... ix) const { return data_[offset(int(ix)...)]; }

  void fill(T value) { fillPrefix(kSize, value); }
  // Sets the first `rows` slices of the first dimension to `value`.
  void fillRows(int rows, T value) {
    fillPrefix(std::min(std::size_t(rows < 0 ? 0 : rows) * kRowSize, kSize), value);
  }
  // Sets slices first..last of the first dimension (indexes, both checked) to `value`.
  void fillRows(int first, int last, T value) {
    checkIndex(name_, 1, first, kDims[0]);
    checkIndex(name_, 1, last, kDims[0]);
    T *from = data_ + std::size_t(first - kDims[0].lo) * kRowSize;
    std::fill(from, from + std::size_t(last - first + 1) * kRowSize, value);
  }
  const char *name() const { return name_; }
  T *data() { return data_; }
  const T *data() const { return data_; }

private:
  template <class... Ix> std::size_t offset(Ix... ix) const {
    static_assert(sizeof...(Ix) == sizeof...(D), "wrong number of indexes");
    return offsetOf(std::index_sequence_for<Ix...>{}, ix...);
  }
  // Row-major, one dimension after another, written out at compile time: a loop over the
  // dimensions costs twice the time of a whole run where the optimiser does not unroll it (-O2).
  template <std::size_t... d, class... Ix>
  std::size_t offsetOf(std::index_sequence<d...>, Ix... ix) const {
    std::size_t off = 0;
    ((checkIndex(name_, int(d) + 1, ix, kDims[d]),
      off = off * std::size_t(kDims[d].extent()) + std::size_t(ix - kDims[d].lo)),
     ...);
    return off;
  }

  void fillPrefix(std::size_t count, T value) {
    if (value == T{})
      block_.zeroPrefix(count * sizeof(T));
    else
      std::fill(data_, data_ + count, value);
  }

  const char *name_;
  ZeroedBlock block_;
  T *data_;
};

} // namespace drovik
