#pragma once
// An approach for the link-end and stop-line tests: link 1, 1000 ft, three lanes, ending at
// internal node 1 on leg 1. Lane 1 (right) carries through and right, lane 2 through, lane 3
// left and through; left turns go to link 2 (leg 2), through to link 3 (leg 3), right turns to
// link 4 (leg 4). The signal shows green unless a test says otherwise.

#include "control/packing.h"
#include "dynamics/dynamics_fixture.h"
#include "dynamics/stop_line.h"
#include "dynamics/vehicle_lists.h"

namespace drovik::testing {

class LinkEndTest : public DynamicsTest {
protected:
  static constexpr int kL = 1, kLeft = 2, kThrough = 3, kRight = 4;
  static constexpr int kXstop = 1000, kNow = 100;
  static constexpr int kFreeLimit = kXstop + 999; // no limit but the link end

  void SetUp() override {
    DynamicsTest::SetUp();
    EngineState &s = st();
    makeLink(kL, 3, kXstop);
    for (int link : {kLeft, kThrough, kRight})
      makeLink(link, 2, 800);
    s.KLINK = kL;
    s.LANE = 1;
    s.XSTOP = kXstop;
    s.ISIM = kNow;
    s.KNODE = 1;
    s.KLEG = 1;
    s.KIN1 = kL;
    s.KIN2 = 0;
    s.KJDB1 = 1;
    s.KJDB2 = s.NLANES = 3;
    s.BUSLNK = s.PKTLEN = 0;
    s.LEGLOK = 4;
    s.LSIG = 1;
    s.NFRONT = 1;
    s.NABR = 1;
    s.LANWID(kL) = pack::packLanwid(110, 0, 0);
    s.TGSTRT(1) = 50.0f;
    s.TYSTRT(1) = 40.0f;
    s.TREM(1) = 20.0f;
    s.TLEFT(kL) = 20.0f;
    s.TRIGHT(kL) = 16.0f;
    s.T27VAL(kL) = 1.5f;
    s.LANMOV(kL, 1) = pack::packMovementCodes(4, 6, 0, 0);
    s.LANMOV(kL, 2) = pack::packMovementCodes(4, 0, 0, 0);
    s.LANMOV(kL, 3) = pack::packMovementCodes(2, 4, 0, 0);
    movement(2, kLeft, 2, 3, 3);
    movement(4, kThrough, 3, 1, 3);
    movement(6, kRight, 4, 1, 1);
    for (int lane = 1; lane <= 3; ++lane)
      s.WIDL(kL, lane) = 11.0f;
  }

  // Movement m of the approach: receiving link, its leg and the approach lanes lo..hi.
  void movement(int m, int link, int leg, int lo, int hi) {
    EngineState &s = st();
    s.MOVTBL(kL, m) = link;
    s.LEGRCV(1, 1, m > 8 ? m - 8 : m) = leg;
    s.MVLO(kL, m) = s.MVLOB(kL, m) = s.MVLAN1(m) = lo;
    s.MVHI(kL, m) = s.MVHIB(kL, m) = s.MVLAN2(m) = hi;
    s.MVDST1(m) = 60;
    s.MOVGEO(kL, m) = 60 * 1000 + 5;
  }

  // Slot `slot` of (KLINK, lane) becomes the current vehicle, as the lane walk loads it.
  void current(int lane, int slot, float acc = 2.0f) {
    EngineState &s = st();
    s.LANE = lane;
    s.I = s.NN = slot;
    VEHGET(s, kL, lane);
    takeFetchedVehicle(s);
    s.ACC = acc;
    s.VDESC = 50.0f;
    s.IVDES2 = 500;
    s.SEN2 = 1.0f;
    s.DTF = s.DTF2 = 1.0f;
    s.GONE = s.BUSGONE = s.LCDONE = 0;
  }

  // The stop-line case of the current vehicle, LIMPOS starting as the link end leaves it.
  int decide(int &limpos) {
    limpos = kFreeLimit;
    return stopLineCase(st(), limpos);
  }

  // Pushes a vehicle into (link 1, lane) and makes it the current vehicle.
  void only(int lane, const Veh &v, float acc = 2.0f) {
    st().VEHCOD(kL, lane, 0) = 0;
    current(lane, push(kL, lane, v), acc);
  }
};

} // namespace drovik::testing
