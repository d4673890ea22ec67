#pragma once
// A link of several lanes with its link context loaded, for the lane-change routines: lanes are
// filled with push() and a slot becomes the current vehicle of the lane walk with current().

#include "dynamics/dynamics_fixture.h"
#include "dynamics/vehicle_lists.h"

#include <vector>

namespace drovik::testing {

class LaneChangeTest : public DynamicsTest {
protected:
  static constexpr int kL = 1;
  static constexpr int kLength = 3000;

  void SetUp() override {
    DynamicsTest::SetUp();
    makeLink(kL, 4, kLength);
    defaultContext();
  }

  // Four full lanes, no bays, no motorcycle lane; every movement may use every lane.
  void defaultContext() {
    EngineState &s = st();
    clearLanes();
    s.KLINK = kL;
    s.XSTOP = kLength;
    s.NLANES = 4;
    s.KJDB1 = 1;
    s.KJDB2 = 4;
    s.NLBAY = s.LBAYLEN = s.RBAYLEN = s.PKTLEN = s.NBAYS = 0;
    s.BUSLNK = 0;
    s.WID7K = 0.0f;
    s.MCLFLK = 0;
    s.NFRONT = 0;
    s.NABR = 2;
    s.ISIM = 100;
    for (int m = 1; m <= 15; ++m) {
      s.MVLOB(kL, m) = 1;
      s.MVHIB(kL, m) = 4;
      s.MOVTBL(kL, m) = 0;
    }
    s.TWOSTG(kL, 1) = s.TWOSTG(kL, 2) = 0;
    s.JDA2(kL) = 4;
    s.BUSLOP(kL) = 0;
    s.BUSLC = 0;
  }

  // Lanes lo..hi for movement m.
  void lanes(int m, int lo, int hi) {
    st().MVLOB(kL, m) = lo;
    st().MVHIB(kL, m) = hi;
  }

  // Slot `slot` of `lane` as the current vehicle, with its stored speed and last acceleration.
  void current(int lane, int slot, float acc = 3.0f) {
    EngineState &s = st();
    s.LANE = lane;
    s.I = s.NN = slot;
    VEHGET(s, kL, lane);
    takeFetchedVehicle(s);
    s.XLENSC = s.XLENS;
    s.VDESC = s.VDES(kL, lane, slot);
    s.IVDES2 = int(s.VDESC * 10);
    s.SEN2 = s.VSENS(kL, lane, slot);
    s.ACC = acc;
    s.ACCMAX = 8.0f;
    s.DTF = s.DTF2 = 1.0f;
    s.LCDONE = s.LCKIND = s.GONE = s.BUSGONE = 0;
    s.LCXPOS = 0.0f;
  }

  // A pushed vehicle as the current one.
  int place(int lane, const Veh &v, float acc = 3.0f) {
    const int slot = push(kL, lane, v);
    current(lane, slot, acc);
    return slot;
  }

  void clearLanes() {
    for (int lane = 1; lane <= 9; ++lane)
      st().VEHCOD(kL, lane, 0) = 0;
  }

  // Identities of the vehicles of `lane`, front first.
  std::vector<int> ids(int lane) {
    std::vector<int> out;
    for (int j = 1; j <= st().VEHCOD(kL, lane, 0); ++j)
      out.push_back(st().IVID(kL, lane, j));
    return out;
  }

  // Positions of the vehicles of `lane`, front first.
  std::vector<int> positions(int lane) {
    std::vector<int> out;
    for (int j = 1; j <= st().VEHCOD(kL, lane, 0); ++j)
      out.push_back(st().IVPOS(kL, lane, j));
    return out;
  }
};

inline Veh motorcycle(int pos, float speed, int id, int move = 4) {
  return Veh{
      .kind = 1, .move = move, .gap = 3, .pos = pos, .speed = speed, .lengthTenths = 60, .id = id};
}
inline Veh car(int pos, float speed, int id, int move = 4) {
  return Veh{
      .kind = 2, .move = move, .gap = 5, .pos = pos, .speed = speed, .lengthTenths = 150, .id = id};
}
inline Veh truck(int pos, float speed, int id, int move = 4) {
  return Veh{
      .kind = 3, .move = move, .gap = 5, .pos = pos, .speed = speed, .lengthTenths = 300, .id = id};
}

} // namespace drovik::testing
