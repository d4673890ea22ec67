#pragma once
// Intersection box records for the tests of the box lists, the box processing and the entry
// into a receiving lane: pushing records and reading a box lane back.

#include "control/line_writer.h"
#include "dynamics/box_lists.h"
#include "dynamics/dynamics_fixture.h"

#include <vector>

namespace drovik::testing {

// Fields of a record pushed onto a box lane.
struct BoxRec {
  int kind = 2;
  int move = 4;
  int gap = 5;
  int pos = 0; // ft past the stop line
  float speed = 0.0f;
  int lengthTenths = 150;
  int accel = 0;
  int id = 0;
  int time = 1; // the box entry time; never 0, whose moved mark would not show
  float sens = 1.0f;
  float vdes = 50.0f;
  int freeWord = 0;
  int go = 0;
  float start = 0.0f;
};

class BoxTest : public DynamicsTest {
protected:
  // Appends a record to box lane (link, lane); returns its slot.
  int pushBox(int link, int lane, const BoxRec &r) {
    EngineState &s = st();
    const int slot = ++s.BOXCOD(link, lane, 0);
    s.BOXCOD(link, lane, slot) = pack::packBoxcod(r.kind, r.move, r.gap, r.pos);
    s.IBID(link, lane, slot) = r.id;
    s.IBSEN(link, lane, slot) = pack::packIvsen(int(r.sens * 100 + 0.5f), 0);
    s.BSENS(link, lane, slot) = r.sens;
    s.IBLEN(link, lane, slot) = pack::packIvlen(r.lengthTenths, r.accel);
    s.IBTIM(link, lane, slot) = pack::packIvtim(r.kind == 4 ? 1 : 0, 0, r.time);
    s.BSPD(link, lane, slot) = r.speed;
    s.BDES0(link, lane, slot) = r.vdes;
    s.IBA17(link, lane, slot) = 0;
    s.IBSTOP(link, lane, slot) = 0;
    s.IBFREE(link, lane, slot) = r.freeWord;
    s.IBGO(link, lane, slot) = r.go;
    s.BSTRT(link, lane, slot) = r.start;
    return slot;
  }

  std::vector<int> boxIds(int link, int lane) {
    std::vector<int> v;
    for (int k = 1; k <= st().BOXCOD(link, lane, 0); ++k)
      v.push_back(st().IBID(link, lane, k));
    return v;
  }
  std::vector<int> laneIds(int link, int lane) {
    std::vector<int> v;
    for (int k = 1; k <= st().VEHCOD(link, lane, 0); ++k)
      v.push_back(st().IVID(link, lane, k));
    return v;
  }

  // The current vehicle: kind, movement and state words as the lane walk or the box set them.
  void currentVehicle(int kind, int move, float x = 0.0f, float v = 0.0f) {
    EngineState &s = st();
    s.KIND2 = kind;
    s.MOVE2 = move;
    s.MOVE8 = move > 8 ? move - 8 : move;
    s.IR2 = 5;
    s.XRC = 5.0f;
    s.ISEN2 = 100;
    s.ISENL2 = 0;
    s.SEN2 = 1.0f;
    s.ILEN2 = kind == 1 ? 60 : 150;
    s.XLENC = float(s.ILEN2) * 0.1f;
    s.ILENS2 = 0;
    s.LINE2 = kind == 4 ? 1 : 0;
    s.IDWL2 = 0;
    s.ITIM2 = 7;
    s.IVDES2 = 500;
    s.VDESC = 50.0f;
    s.X = x;
    s.V = v;
    s.ACC = 3.0f;
    s.DTF = s.DTF2 = 1.0f;
    s.GONE = 0;
  }
};

} // namespace drovik::testing
