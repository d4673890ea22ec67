/*
 * RunInvariants is called with the state after each step. It walks every link in LNKLST order over
 * lanes 1..9 and counts vehicles in lane lists, box lanes and occupied berths. It then checks that
 * this count plus the vehicles that left equals NSERL. Between calls it keeps the step count, each
 * link and lane's previous statistics and the failures, while the identity set lasts one step. One
 * object must watch one state's steps in order, because statistics are compared with its previous
 * call.
 */
#pragma once
// Checks of the engine's tables after every step of a whole run: what must hold whatever the
// deck. Every lane list holds 0..699 vehicles and every box lane 0..50 records in order of
// position; no vehicle is in two places, nor in a lane beyond the link's end, nor in a bay lane
// short of the bay's entry, nor in a lane the link does not have;
// speeds are finite and never negative; packed words keep their digit fields; the statistics of
// a lane never decrease; and every vehicle created is still in the network or has left it.

#include "control/engine_state.h"
#include "control/packing.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <unordered_set>
#include <vector>

namespace drovik::testing {

class RunInvariants {
public:
  // Keeps a broken run from flooding the output; steps are still counted past the cap.
  static constexpr std::size_t kMaxFailures = 20;

  void operator()(const EngineState &st) {
    // Statistics restart with each run, so comparing with the last run's values would report false
    // decreases.
    if (st.ICASE != run_) {
      run_ = st.ICASE;
      // Indexed link*10+lane with lanes 1..9, so links up to kMaxLinks fit.
      previous_.assign(std::size_t(kMaxLinks + 1) * 10, Stats{});
    }
    ++steps_;
    // Duplicates are sought within one step, across lane lists and boxes.
    ids_.clear();
    long present = 0;
    for (int n = 1; n <= st.NLINK; ++n) {
      const int link = st.LNKLST(n);
      for (int lane = 1; lane <= 9; ++lane) {
        present += checkLane(st, link, lane);
        present += checkBox(st, link, lane);
        checkStatistics(st, link, lane);
      }
      checkBays(st, link);
      checkMissingLanes(st, link);
      present += occupiedBerths(st, link);
    }
    // E.g. 120 created, 95 present and 25 left passes; berths count as present.
    if (st.NSERL != present + st.vehiclesLeft)
      fail(st, "vehicles created " + std::to_string(st.NSERL) + " != present " +
                   std::to_string(present) + " + left " + std::to_string(st.vehiclesLeft));
  }

  const std::vector<std::string> &failures() const { return failures_; }
  long steps() const { return steps_; }

private:
  struct Stats {
    int ndep = 0, ndep4 = 0;
    float stopd = 0.0f, tdelay = 0.0f;
  };

  void fail(const EngineState &st, const std::string &what) {
    if (failures_.size() < kMaxFailures)
      failures_.push_back("run " + std::to_string(st.ICASE) + " ISIM " + std::to_string(st.ISIM) +
                          ": " + what);
  }

  static std::string where(int link, int lane, int slot) {
    std::ostringstream s;
    s << "link " << link << " lane " << lane << " slot " << slot;
    return s.str();
  }

  void checkIdentity(const EngineState &st, int id, const std::string &at) {
    if (!ids_.insert(id).second)
      fail(st, "vehicle " + std::to_string(id) + " twice, again at " + at);
  }

  // Rejects NaN and infinities as well as negatives.
  static bool validSpeed(float v) { return std::isfinite(v) && v >= 0.0f; }

  // Returns the vehicles of the list.
  int checkLane(const EngineState &st, int link, int lane) {
    // Slot 0 holds the count. A negative count adds nothing to the total, while an overlarge one
    // adds itself.
    const int nv = st.VEHCOD(link, lane, 0);
    if (nv < 0 || nv > 699) {
      fail(st, "link " + std::to_string(link) + " lane " + std::to_string(lane) + " holds " +
                   std::to_string(nv));
      return nv < 0 ? 0 : nv;
    }
    const int length = pack::linkLength(st.LGEO2(link));
    for (int s = 1; s <= nv; ++s) {
      const std::string at = where(link, lane, s);
      // Positions may only fall from slot 1 on, with the front vehicle first; equal positions
      // pass.
      if (s > 1 && st.IVPOS(link, lane, s) > st.IVPOS(link, lane, s - 1))
        fail(st, "out of order at " + at);
      if (st.IVPOS(link, lane, s) > length)
        fail(st, "beyond the link's end at " + at);
      checkIdentity(st, st.IVID(link, lane, s), at);
      if (!validSpeed(st.VSPD(link, lane, s)) || !std::isfinite(st.VDES(link, lane, s)))
        fail(st, "speed " + std::to_string(st.VSPD(link, lane, s)) + " at " + at);
      const int code = st.VEHCOD(link, lane, s);
      const int kind = pack::vehicleKind(code), move = pack::vehicleMove(code);
      if (std::abs(code) % 10000 != 0 || kind < 1 || kind > 4 || move < 1 || move > 15)
        fail(st, "VEHCOD " + std::to_string(code) + " at " + at);
      const int len = st.IVLEN(link, lane, s);
      // The thousands to hundred-thousands digits must be zero, e.g. 1234567 fails on 234.
      if ((std::abs(len) % 1000000) / 1000 != 0 || pack::lengthTenths(len) <= 0)
        fail(st, "IVLEN " + std::to_string(len) + " at " + at);
      // A time may run at most one step ahead of ISIM.
      if (pack::timeOf(st.IVTIM(link, lane, s)) > st.ISIM + 1)
        fail(st, "IVTIM " + std::to_string(st.IVTIM(link, lane, s)) + " ahead of time at " + at);
    }
    return nv;
  }

  int checkBox(const EngineState &st, int link, int lane) {
    const int n = st.BOXCOD(link, lane, 0);
    if (n < 0 || n > 50) {
      fail(st, "box of link " + std::to_string(link) + " lane " + std::to_string(lane) + " holds " +
                   std::to_string(n));
      return n < 0 ? 0 : n;
    }
    for (int s = 1; s <= n; ++s) {
      const std::string at = "box " + where(link, lane, s);
      if (s > 1 && pack::boxcodPosition(st.BOXCOD(link, lane, s)) >
                       pack::boxcodPosition(st.BOXCOD(link, lane, s - 1)))
        fail(st, "out of order at " + at);
      checkIdentity(st, st.IBID(link, lane, s), at);
      if (!validSpeed(st.BSPD(link, lane, s)))
        fail(st, "speed " + std::to_string(st.BSPD(link, lane, s)) + " at " + at);
    }
    return n;
  }

  // A bay lane exists only over the last part of its link: no vehicle stands in it short of the
  // bay's entry.
  void checkBays(const EngineState &st, int link) {
    // The pocket is lane 1, and the right bay is lane 2 behind a pocket, else lane 1. Left-bay
    // lanes are the last `left` of NTOTL lanes, up to lane 8; e.g. 5 lanes with 2 left-bay lanes
    // check lanes 4 and 5.
    const int length = pack::linkLength(st.LGEO2(link));
    const int w1 = st.LGEO1(link), w3 = st.LGEO3(link);
    const int pocket = pack::pocketLength(w1), right = pack::rightBayLength(w1);
    if (pocket > 1)
      checkBay(st, link, 1, length - pocket);
    if (right > 1)
      checkBay(st, link, pocket > 1 ? 2 : 1, length - right);
    const int total = st.NTOTL(link), left = pack::leftBayLanes(w3);
    for (int lane = std::max(1, total - left + 1); left > 0 && lane <= std::min(total, 8); ++lane)
      checkBay(st, link, lane, length - pack::leftBayLength(w3));
  }

  void checkBay(const EngineState &st, int link, int lane, int entry) {
    // Clamped so that a count already reported bad reads no slot beyond the list.
    const int nv = std::clamp(st.VEHCOD(link, lane, 0), 0, 699);
    for (int s = 1; s <= nv; ++s)
      if (st.IVPOS(link, lane, s) < entry)
        fail(st, "in the bay short of its entry " + std::to_string(entry) + " ft at " +
                     where(link, lane, s) + ", " + std::to_string(st.IVPOS(link, lane, s)) + " ft");
  }

  // Lanes 1..6 beyond the link's lanes hold nobody.
  void checkMissingLanes(const EngineState &st, int link) {
    // Only lanes up to 6; lanes 7..9 are not checked here.
    for (int lane = std::max(1, st.NTOTL(link) + 1); lane <= 6; ++lane)
      if (st.VEHCOD(link, lane, 0) != 0)
        fail(st, "vehicles in lane " + std::to_string(lane) + ", which link " +
                     std::to_string(link) + " does not have");
  }

  // Each non-zero berth of the 4 stops × 5 berths holds one vehicle.
  static int occupiedBerths(const EngineState &st, int link) {
    int n = 0;
    for (int stop = 1; stop <= 4; ++stop)
      for (int b = 1; b <= 5; ++b)
        n += st.BRCOD(link, stop, b) != 0 ? 1 : 0;
    return n;
  }

  void checkStatistics(const EngineState &st, int link, int lane) {
    Stats &before = previous_[std::size_t(link) * 10 + std::size_t(lane)];
    const Stats now{st.NDEP(link, lane), st.NDEP4(link, lane), st.STOPD(link, lane),
                    st.TDELAY(link, lane)};
    const std::string at = "link " + std::to_string(link) + " lane " + std::to_string(lane);
    // Counters and delays are cumulative within a run, so any drop fails.
    if (now.ndep < before.ndep || now.ndep4 < before.ndep4 || now.stopd < before.stopd ||
        now.tdelay < before.tdelay)
      fail(st, "statistics decreased at " + at);
    // The negated comparisons also catch NaN.
    if (now.ndep4 > now.ndep || !(now.tdelay >= 0.0f) || !(now.stopd >= 0.0f) ||
        !std::isfinite(st.SUMINV(link, lane)))
      fail(st, "statistics out of range at " + at);
    before = now;
  }

  int run_ = -1;
  long steps_ = 0;
  std::vector<Stats> previous_;
  std::unordered_set<int> ids_;
  std::vector<std::string> failures_;
};

} // namespace drovik::testing
