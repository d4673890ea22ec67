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

namespace drovik {

template <class T, bool kFilledOnUse = false>
class LaneSlotTable : public Table<T, kLink, kLane, kVehSlot> {
  using Base = Table<T, kLink, kLane, kVehSlot>;

public:
  LaneSlotTable(TableRegistry *registry, const char *name, T initial = T{})
      : Base(registry, name, initial, Lifetime::run, !kFilledOnUse), initial_(initial),
        unwritten_(kFilledOnUse && initial != T{} ? kNeverFilled : kNothingWritten),
        reach_(name, 0, true, registry->arena()) {}

  // Every writable access counts as a write: reads through it only widen the next clearing.
  T &operator()(int link, int lane, int slot) {
    T &cell = Base::operator()(link, lane, slot);
    int &reach = reach_(link, lane);
    if (slot > reach + unwritten_)
      widen(link, lane, slot, reach);
    return cell;
  }
  const T &operator()(int link, int lane, int slot) const {
    const T &cell = Base::operator()(link, lane, slot);
    if constexpr (kFilledOnUse)
      return reachOf(link, lane) == kNeverFilled ? initial_ : cell;
    return cell;
  }

  // Puts slots used + 1 .. 699 of (link, lane) back to the initial value.
  void clearAbove(int link, int lane, int used) {
    const int reach = reachOf(link, lane);
    if (reach <= used)
      return;
    T *first = &Base::operator()(link, lane, used + 1);
    std::fill(first, first + (reach - used), initial_);
    reach_(link, lane) = used - unwritten_;
  }

  // Every lane of every link: lanes never written cost nothing.
  void resetRun(int) override {
    for (int link = kLink.lo; link <= kLink.hi; ++link)
      for (int lane = kLane.lo; lane <= kLane.hi; ++lane)
        clearAbove(link, lane, kNothingWritten);
  }
  void resetAll() override { resetRun(kLink.hi); }
  bool holdsInitial(int) const override {
    const int *first = reach_.data();
    return std::all_of(first, first + Reach::kSize,
                       [this](int reach) { return reach + unwritten_ <= kNothingWritten; });
  }

  // Bulk writes would bypass the reach: the table is written slot by slot only.
  void fill(T) = delete;
  void fillRows(int, T) = delete;

private:
  static constexpr int kNothingWritten = kVehSlot.lo - 1;
  // A lane whose storage does not hold the initial value yet (below every reach).
  static constexpr int kNeverFilled = kNothingWritten - 1;

  int reachOf(int link, int lane) const { return reach_(link, lane) + unwritten_; }

  void widen(int link, int lane, int slot, int &reach) {
    if (reach + unwritten_ == kNeverFilled) {
      T *first = &Base::operator()(link, lane, kVehSlot.lo);
      std::fill(first, first + kVehSlot.extent(), initial_);
    }
    reach = slot - unwritten_;
  }

  T initial_;
  // The reach of a lane no run has written (kNothingWritten, or kNeverFilled when its storage
  // is filled on first use); reach_ keeps each lane's reach above it, so that new storage,
  // all zeros, says "never written" and costs nothing until a lane is used.
  int unwritten_;
  using Reach = IndexArray<int, kLink, kLane>;
  Reach reach_;
};

} // namespace drovik
