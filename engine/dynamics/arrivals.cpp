/*
 * Builds each source node's arrival schedule at the start of a period. ARRSCH counts the node's
 * vehicles from cumulative demand and draws one headway per gap from the node's seed stream. It
 * stores in HWSCAL the ratio that stretches those headways to fill the period. The same stream
 * then pre-draws vehicle kinds, so kind draws always follow that period's headway draws.
 */
#include "dynamics/arrivals.h"

#include "control/engine_state.h"
#include "control/packing.h"
#include "control/random.h"
#include "control/real_math.h"

#include <algorithm>
#include <cmath>

namespace drovik {

namespace {

// At or below this flow a node gets a scale of 1 and no draws.
constexpr float kNoFlow = 0.2f; // veh/h

// Pre-draws the kinds the period's expected counts call for and keeps, per kind, how far the
// draws fall short of the expectation.
void balanceKinds(EngineState &st, int node, float flowSeconds, int &seed) {
  int expected[3], drawn[3] = {0, 0, 0};
  int total = 0;
  for (int kind = 1; kind <= 3; ++kind)
    total += expected[kind - 1] = roundInt(double(flowSeconds) * st.SHRKND(node, kind) / 3600);
  const float p1 = st.SHRKND(node, 1);
  const float p12 = float(double(p1) + st.SHRKND(node, 2));
  if (total > 1) {
    for (int j = 1; j <= total; ++j) {
      const float u = antithetic(st, draw(seed));
      ++drawn[u <= p1 ? 0 : u <= p12 ? 1 : 2];
    }
  }
  for (int kind = 1; kind <= 3; ++kind)
    st.KBAL(node, kind) = expected[kind - 1] - drawn[kind - 1];
}

} // namespace

int periodVehicles(const EngineState &st, int node) {
  const int p = st.IPER;
  const float flowSeconds = float(double(st.QPER(node, p)) * st.IDUR(p));
  float earlier = 0.0f;
  int scheduled = 0;
  for (int q = 1; q < p; ++q) {
    earlier = float(earlier + double(st.IDUR(q)) * st.QPER(node, q) / 3600);
    scheduled += st.PERSET(node, q);
  }
  // Rounding the cumulative sum stops rounding error from piling up. For example, 900 s at 400
  // veh/h with 100 scheduled, then 900 s at 600 veh/h, gives round(100 + 150) - 100 = 150.
  return roundInt(double(flowSeconds) / 3600 + earlier) - scheduled;
}

int headwayLanes(const EngineState &st, int node) {
  if (st.IGOOUT(node, 1, 2) != 0)
    return 2;
  const int local = st.IGOOUT(node, 1, 1);
  if (local == 0)
    return 1; // no link to enter: the generator stops at the node's first vehicle
  const float lane7 = float(pack::lane7WidthTenths(st.LGEO4(local)) * double(0.1f));
  return pack::fullLanes(st.LGEO3(local)) + (lane7 < 0.5f ? 0 : 1);
}

double headway(float u, float q, int lanes) {
  const double mean = 3600 / double(q);
  if (lanes == 1 && mean >= 1)
    return 1.0 - std::log(1 - double(u)) * (mean - 1.0);
  return -std::log(1 - double(u)) * mean;
}

float headwayDraw(EngineState &st, int &seed) {
  return std::clamp(antithetic(st, draw(seed)), 0.002f, 0.998f);
}

void ARRSCH(EngineState &st) {
  const int p = st.IPER;
  for (int n = st.NINT + 1; n <= st.NMAXN; ++n) {
    if (st.NODUSE(n) == 0)
      continue;
    const int d = st.IDUR(p);
    const float q = st.QPER(n, p);
    if (d < 1 || q <= kNoFlow) {
      st.HWSCAL(n) = 1.0f;
      continue;
    }
    const int vehicles = periodVehicles(st, n);
    const int headways = vehicles - 1;
    if (headways <= 0)
      continue;
    const int lanes = headwayLanes(st, n);
    int &seed = st.SDARR(n - st.NINT, p);
    float total = 0.0f;
    for (int j = 1; j <= headways; ++j)
      total = float(total + headway(headwayDraw(st, seed), q, lanes));
    // This is the target mean over the drawn mean. 900 s and 150 vehicles target 6 s, so drawn
    // headways averaging 6.3 s give a scale of about 0.952.
    st.HWSCAL(n) = float((double(d) / vehicles) / (double(total) / headways));
    balanceKinds(st, n, float(double(q) * d), seed);
  }
}

} // namespace drovik
