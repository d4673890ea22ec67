#pragma once
// A per-vehicle lane table whose slots beyond a lane's vehicles are cleared every step. It keeps,
// for each link and lane, the highest slot that may have been written since that lane's slots
// were last all zero, so the clearing writes only those slots: a full sweep of the 700 slots of
// every lane at every step would cost most of a step and touch every page of the table.

#include "control/tables.h"

#include <algorithm>
#include <array>

namespace drovik {

template <class T> class LaneSlotTable : public Table<T, kLink, kLane, kVehSlot> {
  using Base = Table<T, kLink, kLane, kVehSlot>;

public:
  LaneSlotTable(TableRegistry *registry, const char *name) : Base(registry, name) {}

  // Every writable access counts as a write: reads through it only widen the next clearing.
  T &operator()(int link, int lane, int slot) {
    T &cell = Base::operator()(link, lane, slot);
    int &reach = reach_[reachIndex(link, lane)];
    reach = std::max(reach, slot);
    return cell;
  }
  const T &operator()(int link, int lane, int slot) const {
    return Base::operator()(link, lane, slot);
  }

  // Sets slots used + 1 .. 699 of (link, lane) to zero.
  void clearAbove(int link, int lane, int used) {
    int &reach = reach_[reachIndex(link, lane)];
    if (reach > used) {
      T *first = &Base::operator()(link, lane, used + 1);
      std::fill(first, first + (reach - used), T{});
      reach = used;
    }
  }

  void resetRun(int linkMark) override {
    Base::resetRun(linkMark);
    const int links = std::clamp(linkMark, 0, kLink.hi);
    std::fill(reach_.begin(), reach_.begin() + links * kLane.extent(), 0);
  }
  void resetAll() override {
    Base::resetAll();
    reach_.fill(0);
  }
  // Bulk writes would bypass the reach: the table is written slot by slot only.
  void fill(T) = delete;
  void fillRows(int, T) = delete;

private:
  static int reachIndex(int link, int lane) {
    return (link - kLink.lo) * kLane.extent() + (lane - kLane.lo);
  }

  std::array<int, std::size_t(kLink.extent() * kLane.extent())> reach_{};
};

} // namespace drovik
