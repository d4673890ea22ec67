#pragma once
// The last results of a costly pure function of one real (exp and log inside), kept by the
// argument's exact bits: a hit returns the very value the function would compute. The
// arguments are per-driver or per-lane constants that come back step after step.

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace drovik {

template <class Arg, class Result, std::size_t N = 256> class PureMemo {
  static_assert(N > 0 && (N & (N - 1)) == 0, "a power of two");
  using Bits = std::conditional_t<sizeof(Arg) == 8, std::uint64_t, std::uint32_t>;

public:
  template <class F> Result operator()(Arg argument, F &&compute) {
    const Bits key = std::bit_cast<Bits>(argument);
    Entry &e = entries_[std::size_t((key ^ (key >> 13) ^ (key >> 29)) & (N - 1))];
    if (!e.filled || e.key != key)
      e = {key, compute(argument), true};
    return e.value;
  }

private:
  struct Entry {
    Bits key = 0;
    Result value{};
    bool filled = false;
  };
  std::array<Entry, N> entries_{};
};

} // namespace drovik
