#pragma once
// A per-vehicle lane table (link, lane, slot 0..699), its cells interleaved with those of the
// other such tables in the registry's LaneSlotStore, that knows, for each link and lane, the
// highest slot written since that lane last held only the initial value. The run reset and the
// per-step clearing of the slots beyond a lane's vehicles then write only those slots: sweeping
// all 700 slots of every lane would cost most of a step, and handing the pages back to the
// system at every run would make each run fault them in again.
//
// With `kFilledOnUse`, a table whose initial value is not 0 keeps it only in the slots up to a
// lane's reach, and reads above the reach give the initial value: a new state then costs no
// sweep of the whole table, nor memory for the slots and lanes no run uses. (Its reads check the
// reach, so it suits a table read seldom.)

#include "control/tables.h"

#include <algorithm>
#include <type_traits>

namespace drovik {

template <class T, bool kFilledOnUse = false> class LaneSlotTable final : public ResettableTable {
  static_assert(std::is_arithmetic_v<T> && sizeof(T) == LaneSlotStore::kCellBytes,
                "a lane table holds 4-byte numbers");

public:
  LaneSlotTable(TableRegistry *registry, const char *name, T initial = T{})
      : name_(name), cells_(static_cast<T *>(registry->laneSlots().addTable(name))),
        initial_(initial), reach_(name, 0, true, registry->arena()) {
    registry->add(this, Lifetime::run);
    if (!kFilledOnUse && initial != T{})
      for (int link = kLink.lo; link <= kLink.hi; ++link)
        for (int lane = kLane.lo; lane <= kLane.hi; ++lane)
          fillSlots(link, lane, kVehSlot.lo, kVehSlot.hi, initial);
  }
  LaneSlotTable(const LaneSlotTable &) = delete;
  LaneSlotTable &operator=(const LaneSlotTable &) = delete;

  // Every writable access counts as a write: reads through it only widen the next clearing.
  T &operator()(int link, int lane, int slot) {
    T &value = cell(link, lane, slot);
    int &reach = reach_(link, lane);
    if (slot > reach + kNothingWritten)
      widen(link, lane, slot, reach);
    return value;
  }
  const T &operator()(int link, int lane, int slot) const {
    const T &value = cell(link, lane, slot);
    if constexpr (kFilledOnUse)
      return slot > reachOf(link, lane) ? initial_ : value;
    return value;
  }

  // Puts slots used + 1 .. 699 of (link, lane) back to the initial value.
  void clearAbove(int link, int lane, int used) {
    const int reach = reachOf(link, lane);
    if (reach <= used)
      return;
    if constexpr (!kFilledOnUse)
      fillSlots(link, lane, used + 1, reach, initial_);
    reach_(link, lane) = used - kNothingWritten;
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
    return std::all_of(first, first + Reach::kSize, [](int reach) { return reach == 0; });
  }

private:
  static constexpr int kNothingWritten = kVehSlot.lo - 1;

  T &cell(int link, int lane, int slot) const {
    checkIndex(name_, 1, link, kLink);
    checkIndex(name_, 2, lane, kLane);
    checkIndex(name_, 3, slot, kVehSlot);
    return cells_[LaneSlotStore::offset(link, lane, slot)];
  }

  void fillSlots(int link, int lane, int first, int last, T value) {
    for (int slot = first; slot <= last; ++slot)
      cell(link, lane, slot) = value;
  }

  int reachOf(int link, int lane) const { return reach_(link, lane) + kNothingWritten; }

  // Slots above the reach of a table filled on use hold whatever they held: they are filled as
  // the reach passes them.
  void widen(int link, int lane, int slot, int &reach) {
    if constexpr (kFilledOnUse)
      fillSlots(link, lane, reach + kNothingWritten + 1, slot, initial_);
    reach = slot - kNothingWritten;
  }

  const char *name_;
  T *cells_; // its first cell in the registry's lane slot store
  T initial_;
  // Each lane's reach, kept above kNothingWritten so that new storage, all zeros, says "nothing
  // written" and costs nothing until a lane is used.
  using Reach = IndexArray<int, kLink, kLane>;
  Reach reach_;
};

} // namespace drovik
