#pragma once
// A per-vehicle lane table (link, lane, slot 0..699) that knows, for each link and lane, the
// highest slot written since that lane last held only the initial value. The run reset and the
// per-step clearing of the slots beyond a lane's vehicles then write only those slots: sweeping
// all 700 slots of every lane would cost most of a step, and handing the pages back to the
// system at every run would make each run fault them in again.
//
// With `kFilledOnUse`, a table whose initial value is not 0 fills a lane with it when the lane is
// first written, and reads of a lane never written give the initial value: a new state then
// costs no sweep of the whole table, nor memory for the lanes no run uses. (Its reads check the
// lane, so it suits a table read seldom.)

#include "control/tables.h"

#include <algorithm>
#include <array>

namespace drovik {

template <class T, bool kFilledOnUse = false>
class LaneSlotTable : public Table<T, kLink, kLane, kVehSlot> {
  using Base = Table<T, kLink, kLane, kVehSlot>;

public:
  LaneSlotTable(TableRegistry *registry, const char *name, T initial = T{})
      : Base(registry, name, initial, Lifetime::run, !kFilledOnUse), initial_(initial) {
    reach_.fill(kFilledOnUse && initial != T{} ? kNeverFilled : kNothingWritten);
  }

  // Every writable access counts as a write: reads through it only widen the next clearing.
  T &operator()(int link, int lane, int slot) {
    T &cell = Base::operator()(link, lane, slot);
    int &reach = reach_[reachIndex(link, lane)];
    if (slot > reach)
      widen(link, lane, slot, reach);
    return cell;
  }
  const T &operator()(int link, int lane, int slot) const {
    const T &cell = Base::operator()(link, lane, slot);
    if constexpr (kFilledOnUse)
      return reach_[reachIndex(link, lane)] == kNeverFilled ? initial_ : cell;
    return cell;
  }

  // Puts slots used + 1 .. 699 of (link, lane) back to the initial value.
  void clearAbove(int link, int lane, int used) {
    int &reach = reach_[reachIndex(link, lane)];
    if (reach <= used)
      return;
    T *first = &Base::operator()(link, lane, used + 1);
    std::fill(first, first + (reach - used), initial_);
    reach = used;
  }

  // Every lane of every link: lanes never written cost nothing.
  void resetRun(int) override {
    for (int link = kLink.lo; link <= kLink.hi; ++link)
      for (int lane = kLane.lo; lane <= kLane.hi; ++lane)
        clearAbove(link, lane, kNothingWritten);
  }
  void resetAll() override { resetRun(kLink.hi); }
  bool holdsInitial(int) const override {
    return std::all_of(reach_.begin(), reach_.end(), [](int r) { return r <= kNothingWritten; });
  }

  // Bulk writes would bypass the reach: the table is written slot by slot only.
  void fill(T) = delete;
  void fillRows(int, T) = delete;

private:
  static constexpr int kNothingWritten = kVehSlot.lo - 1;
  // A lane whose storage does not hold the initial value yet (below every reach).
  static constexpr int kNeverFilled = kNothingWritten - 1;

  static int reachIndex(int link, int lane) {
    return (link - kLink.lo) * kLane.extent() + (lane - kLane.lo);
  }

  void widen(int link, int lane, int slot, int &reach) {
    if (reach == kNeverFilled) {
      T *first = &Base::operator()(link, lane, kVehSlot.lo);
      std::fill(first, first + kVehSlot.extent(), initial_);
    }
    reach = slot;
  }

  T initial_;
  std::array<int, std::size_t(kLink.extent() * kLane.extent())> reach_;
};

} // namespace drovik
