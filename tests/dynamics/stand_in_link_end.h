#pragma once
// A stand-in for the movement decision at the link end (MOVDEC) for whole runs of the lane
// walk and the advance: each vehicle follows the one ahead in its lane, stops at the position
// `stopAt` names (if any), and otherwise leaves its link over the line out of the network. Every
// departure is recorded as it stood just before its last advance.

#include "control/engine_state.h"
#include "control/packing.h"
#include "dynamics/car_following.h"
#include "dynamics/lane_measurement.h"
#include "dynamics/vehicle_advance.h"

#include <functional>
#include <vector>

namespace drovik::testing {

struct Departure {
  int isim, link, lane, id, stopped, freeArrival, entered, linkLength;
  bool measured;
  float tcross;
};

struct StandInLinkEnd {
  // The position at which the current vehicle must stop in this step, or -1.
  std::function<int(const EngineState &)> stopAt = [](const EngineState &) { return -1; };
  std::vector<Departure> departures;

  // The vehicle ahead in the lane as the leader of the car following.
  static void followAhead(EngineState &st) {
    const int k = st.KLINK, lane = st.LANE, ahead = st.I - 1;
    st.CFSPD = st.CFSPD0 = st.VSPD(k, lane, ahead);
    st.LDRLEN = float(pack::lengthTenths(st.IVLEN(k, lane, ahead)) * 0.1);
    st.CFACC = float(pack::lastAccelTenths(st.IVLEN(k, lane, ahead)) * 0.1);
    st.CFPOS = st.X0 = float(st.IVPOS(k, lane, ahead));
    float dt = 0.0f;
    CARFOL(st, st.ACC, st.ACC2, st.IVTIM(k, lane, ahead) < 0 ? 1 : 0, dt, 4);
    if (st.ACC2 < st.ACC) {
      st.ACC = st.ACC2;
      st.DTF = st.DTF2 = dt;
    }
  }

  void operator()(EngineState &st, int &limpos) {
    const int k = st.KLINK, lane = st.LANE, i = st.I;
    limpos = st.XSTOP + 999;
    const int stop = stopAt(st);
    if (stop >= 0) {
      ACCSTP(st, float(stop));
      limpos = stop;
    } else if (i > 1) {
      followAhead(st);
    }
    const Departure before{st.ISIM,
                           k,
                           lane,
                           st.IVID(k, lane, i),
                           st.ISTOPT(k, lane, i),
                           st.ITFARR(k, lane, i),
                           st.ITIM2,
                           pack::freeLinkLength(st.ITFREE(k, lane, i)),
                           laneMeasured(st, k, lane),
                           0.0f};
    int code = kExitNetwork;
    ADVVEH(st, code, limpos, lane);
    if (st.GONE == 1) {
      departures.push_back(before);
      departures.back().tcross = st.TCROSS;
    }
  }
};

} // namespace drovik::testing
