#pragma once
// A shared engine state for tests of the vehicle routines, with builders for small networks and
// lane lists and a way to force a stream's next draw.

#include "control/clock.h"
#include "control/engine_state.h"
#include "control/messages.h"
#include "control/packing.h"
#include "support/engine_run.h"

#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace drovik::testing {

// The seed whose next draw is u (u = y / 2^31 for the nearest y): the generator's step
// x -> 65539 x mod 2^31 is undone by the inverse 477211307 of 65539.
inline int seedFor(double u) {
  std::int64_t y = std::llround(u * 2147483648.0);
  y = y < 0 ? 0 : y > 2147483647 ? 2147483647 : y;
  return int((y * 477211307) % 2147483648LL);
}

// Fields of a vehicle pushed onto a lane list.
struct Veh {
  int kind = 2;
  int move = 4;
  int gap = 5;
  int pos = 0;
  float speed = 0.0f;
  int lengthTenths = 150;
  int accel = 0;
  int id = 0;
  int flag3 = 0, flag4 = 0, flag8 = 0;
  int time = 0;
};

class DynamicsTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    st_ = makeEngineState(console_, report_).release();
    resetExecution(*st_);
  }
  static void TearDownTestSuite() {
    delete st_;
    st_ = nullptr;
  }
  void SetUp() override {
    INITRN(*st_);
    console_.str("");
    report_.str("");
  }

  EngineState &st() { return *st_; }
  static std::vector<std::string> consoleLines() { return splitLines(console_.str()); }
  static std::vector<std::string> reportLines() { return splitLines(report_.str()); }

  // A link of `full` full lanes 12 ft wide, `length` ft long, ending at internal node 1, every
  // vehicle going through.
  void makeLink(int link, int full, int length, int ffs = 40) {
    EngineState &s = st();
    s.noteLink(link);
    s.NLINK = std::max(s.NLINK, link);
    s.LGEO2(link) = 100000000 + 1 * 100000 + length;
    s.LGEO3(link) = full * 100000000;
    s.IFFS(link) = ffs;
    s.JDA1(link) = 1;
    s.JDA2(link) = full;
    s.TRNPCT(link, 1) = 0;
    s.TRNPCT(link, 2) = 100100100;
    s.TRNPCT(link, 3) = 100100000;
    for (int lane = 1; lane <= full; ++lane)
      s.WIDL(link, lane) = 12.0f;
  }

  // Source node `node` entering the network on `local` (and `express` when not 0).
  void makeSource(int node, int local, int express = 0) {
    EngineState &s = st();
    s.NODUSE(node) = node;
    s.IGOOUT(node, 1, 1) = local;
    s.IGOOUT(node, 1, 2) = express;
    s.NSRC = std::max(s.NSRC, node - s.NINT);
  }

  // Appends a vehicle to (link, lane); returns its slot.
  int push(int link, int lane, const Veh &v) {
    EngineState &s = st();
    const int slot = ++s.VEHCOD(link, lane, 0);
    s.VEHCOD(link, lane, slot) = pack::packVehcod(v.kind, v.move, v.gap);
    s.IVPOS(link, lane, slot) = v.pos;
    s.VSPD(link, lane, slot) = v.speed;
    s.VDES(link, lane, slot) = s.VDES0(link, lane, slot) = 50.0f;
    s.IVSEN(link, lane, slot) = pack::packIvsen(100, 0);
    s.VSENS(link, lane, slot) = 1.0f;
    s.IVLEN(link, lane, slot) = pack::packIvlen(v.lengthTenths, v.accel);
    s.IVTIM(link, lane, slot) = pack::packIvtim(v.kind == 4 ? 1 : 0, 0, v.time);
    s.IVID(link, lane, slot) = v.id;
    s.IFLG3(link, lane, slot) = v.flag3;
    s.IFLG4(link, lane, slot) = v.flag4;
    s.IFLG8(link, lane, slot) = v.flag8;
    return slot;
  }

  // Fills (link, lane) with `count` cars 20 ft apart from position `front` back.
  void fill(int link, int lane, int count, int front = 10000) {
    for (int k = 0; k < count; ++k)
      push(link, lane, Veh{.pos = front - 20 * k, .id = k + 1});
  }

  static inline std::ostringstream console_, report_;
  static inline EngineState *st_ = nullptr;
};

} // namespace drovik::testing
