#pragma once
// Engine tables: index arrays that know their initial value and lifetime, and the registry that
// puts every run table back into its initial state at the start of a run.
//
// Adding a table: declare it as a member of EngineState (engine_state.h) in the section of its
// topic, e.g.
//     Table<int, kLink, kLane> QNOW{this, "QNOW"};                    // run table, starts at 0
//     Table<int, kLink, kLane> QSUM{this, "QSUM", -1};                // run table, starts at -1
//     Table<float, kLink, kLane, kRun> FLOWR{this, "FLOWR", 0.0f, Lifetime::exec};
// Nothing else is needed: the reset finds it through the registry.

#include "control/index_array.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace drovik {

// exec: set once per execution and kept across runs; run: back to its initial value at the
// start of every run (cards, set-up, period and step tables are run tables too).
enum class Lifetime { run, exec };

// Index domains of the engine (the sizes of its tables).
inline constexpr int kMaxLinks = 200;
inline constexpr Dim kLink{1, kMaxLinks, true};
inline constexpr Dim kNode{1, 200};
inline constexpr Dim kLane{1, 9};
inline constexpr Dim kInputLane{1, 7};
inline constexpr Dim kVehSlot{0, 699};
inline constexpr Dim kBoxCount{0, 50}; // BOXCOD: slot 0 is the record count
inline constexpr Dim kBoxSlot{1, 50};
inline constexpr Dim kLeg{1, 5};
inline constexpr Dim kLegLink{1, 2}; // 1 local (outside) link, 2 express (inside) link
inline constexpr Dim kMove{1, 15};
inline constexpr Dim kBaseMove{1, 7};
inline constexpr Dim kLaneMove{1, 8};
inline constexpr Dim kPeriod{1, 90};
inline constexpr Dim kPeriodAll{1, 91}; // with the settling period
inline constexpr Dim kRun{1, 30};
inline constexpr Dim kPlan{1, 4};
inline constexpr Dim kPhase{1, 9};
inline constexpr Dim kBusLine{1, 20};
inline constexpr Dim kSchedule{0, 10}; // BSCUM(line, 0) counts as 0
inline constexpr Dim kRoutePos{1, 50};
inline constexpr Dim kStop{1, 4};
inline constexpr Dim kBerth{1, 5};
inline constexpr Dim kChain{1, 4};
inline constexpr Dim kChainEntry{1, 50};
inline constexpr Dim kDetector{1, 3};
inline constexpr Dim kGrade{1, 6};
inline constexpr Dim kSource{1, 61};
inline constexpr Dim kSourceStream{1, 15};
inline constexpr Dim kLineStream{1, 50};
inline constexpr Dim kKind3{1, 3};
inline constexpr Dim kKind4{1, 4};
inline constexpr Dim kQueueSlot{1, 5};
inline constexpr Dim kCardOrder{1, kMaxLinks}; // position of a link card in the deck
inline constexpr Dim kDataType{1, 99};
inline constexpr Dim kCardId{1, 200}; // the ID a once-only card names (link or bus line)

class TableRegistry;

// Storage that the per-vehicle lane tables (lane_slot_table.h) share, interleaved so that each
// vehicle record lies together: for each lane and slot, one cell of every such table in turn. A
// new state then touches about a page per lane in use instead of one per table and lane, and the
// fields of a vehicle, read and copied together, share a cache line or two.
class LaneSlotStore {
public:
  static constexpr int kTables = 19;
  static constexpr std::size_t kCellBytes = 4;

  explicit LaneSlotStore(TableArena *arena)
      : block_(std::size_t(kLink.extent()) * kLane.extent() * kVehSlot.extent() * kTables *
                   kCellBytes,
               arena),
        cells_(static_cast<char *>(block_.data())) {}

  // The first cell of one more table; the store has room for kTables.
  void *addTable(const char *name) {
    if (tables_ == kTables) {
      std::fprintf(stderr, "drovik: no room for the lane table %s (%d at most)\n", name, kTables);
      std::abort();
    }
    return cells_ + std::size_t(tables_++) * kCellBytes;
  }
  // Where slot `slot` of lane `lane` of link `link` lies, in cells from a table's first
  // (indexes already checked).
  static std::size_t offset(int link, int lane, int slot) {
    const std::size_t lanes = std::size_t(link - kLink.lo) * std::size_t(kLane.extent()) +
                              std::size_t(lane - kLane.lo);
    return (lanes * std::size_t(kVehSlot.extent()) + std::size_t(slot - kVehSlot.lo)) * kTables;
  }

private:
  ZeroedBlock block_;
  char *cells_;
  int tables_ = 0;
};

class ResettableTable {
public:
  virtual ~ResettableTable() = default;
  // Puts the table back to its initial value; a link-indexed table only over links 1..linkMark.
  virtual void resetRun(int linkMark) = 0;
  virtual void resetAll() = 0;
  // Whether the table holds its initial value (a link-indexed one over links 1..linkMark).
  virtual bool holdsInitial(int linkMark) const = 0;
  // Sets links from..to to the initial value (a table given to addFilledByLink).
  virtual void fillLinks(int /*from*/, int /*to*/) {}
};

// Every table of an EngineState registers itself here when the state is built.
class TableRegistry {
public:
  TableRegistry() = default;
  TableRegistry(const TableRegistry &) = delete;
  TableRegistry &operator=(const TableRegistry &) = delete;

  // Where the tables of this registry take their storage.
  TableArena *arena() { return &arena_; }
  LaneSlotStore &laneSlots() { return laneSlots_; }

  void add(ResettableTable *t, Lifetime life) {
    (life == Lifetime::run ? runTables_ : execTables_).push_back(t);
  }
  // A link-indexed table whose initial value is not 0 gets it link by link, as noteLink meets
  // higher links: a new state fills none of its rows, and no run reads a link not noted.
  void addFilledByLink(ResettableTable *t) { filledByLink_.push_back(t); }
  // Links 1..filledLinks() of those tables hold their initial value or what a run wrote.
  int filledLinks() const { return filledLinks_; }
  // The highest link ID that may have been written since the last reset (see noteLink).
  int linkMark() const { return linkMark_; }
  // Every link ID that may reach a table index passes here first (the card reader calls it for
  // each link ID it accepts), so the run reset knows how far the link tables were used.
  void noteLink(int link) {
    if (link <= linkMark_)
      return;
    linkMark_ = link < kMaxLinks ? link : kMaxLinks;
    if (linkMark_ > filledLinks_) {
      for (ResettableTable *t : filledByLink_)
        t->fillLinks(filledLinks_ + 1, linkMark_);
      filledLinks_ = linkMark_;
    }
  }
  // A new state holds every run table at its initial value until its first run starts: nothing
  // writes one before (the first card is read without them). Its first reset then has nothing to
  // sweep, and a new state touches only the storage its run uses: on a virtual machine the first
  // touch of a page costs as much as sweeping a hundred.
  void resetRunTables() {
    if (runTablesWritten_) {
      for (ResettableTable *t : runTables_)
        t->resetRun(linkMark_);
    } else {
      checkRunTablesInitial();
    }
    runTablesWritten_ = true;
    linkMark_ = 0;
  }
  void resetExecTables() {
    for (ResettableTable *t : execTables_)
      t->resetAll();
  }

private:
  void checkRunTablesInitial() const {
#ifdef DROVIK_INDEX_CHECKS
    for (const ResettableTable *t : runTables_)
      if (!t->holdsInitial(linkMark_)) {
        std::fputs("drovik: a run table was written before the first run of its state\n", stderr);
        std::abort();
      }
#endif
  }

  // Room for every table of an engine state (about 110 MB, mostly the lane vehicle lists, and
  // reserved only: a page costs memory once written). A table that does not fit maps its own.
  static constexpr std::size_t kArenaBytes = std::size_t(160) << 20;

  TableArena arena_{kArenaBytes};
  LaneSlotStore laneSlots_{&arena_};
  std::vector<ResettableTable *> runTables_;
  std::vector<ResettableTable *> execTables_;
  std::vector<ResettableTable *> filledByLink_;
  int linkMark_ = 0;
  int filledLinks_ = 0;
  bool runTablesWritten_ = false; // since the state was made
};

template <class T, Dim... D> class Table : public IndexArray<T, D...>, public ResettableTable {
  using Array = IndexArray<T, D...>;
  static constexpr bool kByLink = Array::kDims[0].byLink;

public:
  Table(TableRegistry *registry, const char *name, T initial = T{}, Lifetime life = Lifetime::run)
      : Array(name, initial, !(kByLink && initial != T{}), registry->arena()), initial_(initial) {
#ifdef DROVIK_INDEX_CHECKS
    registry_ = registry;
#endif
    registry->add(this, life);
    if (kByLink && initial != T{})
      registry->addFilledByLink(this);
  }

#ifdef DROVIK_INDEX_CHECKS
  // A link whose rows were never filled reads 0, not the initial value.
  template <class... Ix> T &operator()(int link, Ix... ix) {
    checkFilled(link);
    return Array::operator()(link, ix...);
  }
  template <class... Ix> const T &operator()(int link, Ix... ix) const {
    checkFilled(link);
    return Array::operator()(link, ix...);
  }
#endif
  void resetRun(int linkMark) override {
    if (kByLink)
      this->fillRows(linkMark, initial_);
    else
      this->fill(initial_);
  }
  void resetAll() override { this->fill(initial_); }
  void fillLinks(int from, int to) override { this->fillRows(from, to, initial_); }
  bool holdsInitial(int linkMark) const override {
    const T *first = this->data();
    return std::all_of(first, first + usedElements(linkMark),
                       [this](T value) { return value == initial_; });
  }
  T initial() const { return initial_; }

private:
  // The elements a run can have used: links 1..linkMark of a link-indexed table, else all.
  static std::size_t usedElements(int linkMark) {
    constexpr Dim first = Array::kDims[0];
    const std::size_t rows =
        std::size_t(kByLink ? std::clamp(linkMark, 0, first.extent()) : first.extent());
    return rows * Array::kRowSize;
  }

#ifdef DROVIK_INDEX_CHECKS
  void checkFilled(int link) const {
    if (kByLink && initial_ != T{} && link > registry_->filledLinks() && link <= kMaxLinks) {
      std::fprintf(stderr, "drovik: link %d of %s was not noted before use\n", link, this->name());
      std::abort();
    }
  }
#endif

  T initial_;
#ifdef DROVIK_INDEX_CHECKS
  const TableRegistry *registry_;
#endif
};

} // namespace drovik
