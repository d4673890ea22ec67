#include "control/clock.h"

#include "control/card_reader.h"
#include "control/cards.h"
#include "control/engine_state.h"
#include "control/lane_geometry.h"
#include "control/line_writer.h"
#include "control/link_order.h"
#include "control/messages.h"
#include "control/packing.h"
#include "control/random.h"
#include "control/report.h"
#include "control/run_exchange.h"
#include "control/signals.h"
#include "dynamics/arrivals.h"
#include "dynamics/generation.h"
#include "dynamics/link_driver.h"
#include "dynamics/motorcycle_rows.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ostream>

namespace drovik {

namespace {

constexpr float kFact21[21] = {0.75f, 0.8f,  0.83f, 0.87f, 0.89f, 0.91f, 0.93f,
                               0.95f, 0.96f, 0.97f, 1.0f,  1.01f, 1.03f, 1.04f,
                               1.06f, 1.07f, 1.09f, 1.12f, 1.19f, 1.29f, 1.44f};
constexpr int kMvord[8] = {6, 4, 3, 1, 2, 5, 7, 8};
constexpr int kSettlingDuration = 300;
constexpr int kReportDelay = 99;
constexpr int kProgressInterval = 100;

void announceFirstCard(EngineState &st) {
  if (st.IUNIT1 == 1)
    writeLine(st, To::console, FreeLine(" British unit is used").str());
  if (st.IUNIT1 == 2)
    writeLine(st, To::console, FreeLine(" metric unit is used").str());
  if (st.IECHO1 == 1)
    writeLine(st, To::console, FreeLine(" original input file will be printed out").str());
  if (st.IECHO1 == 0)
    writeLine(st, To::console, FreeLine(" input file will not be printed out").str());
  if (st.ITYPE1 != 1)
    refuse(st, {FreeLine("ERROR:TYPE 1 Data does not exist in input file ").str(), "      "});
  // No run would read the deck, and the report would stay empty.
  if (st.NCASEX < 1)
    refuse(st,
           {FreeLine("ERROR: SIMULATION RUNS < 1").str(), FreeLine("REVISE TYPE 1 data").str()});
}

// Demand of the period at every present source node; the settling period repeats the last one.
void startPeriod(EngineState &st) {
  const int p = st.IPER;
  const int from = p <= st.NPER ? p : p - 1;
  for (int n = st.NINT + 1; n <= st.NMAXN; ++n) {
    if (st.NODUSE(n) == 0)
      continue;
    st.MOREV(n) = 1;
    st.NGENP(n) = 0;
  }
  for (int n = st.NINT + 1; n <= st.NMAXN; ++n) {
    if (st.NODUSE(n) == 0)
      continue;
    st.PERSET(n, p) = 0;
    st.QPER(n, p) = p <= st.NPER ? st.DMFLOW(n, p) : st.QPER(n, p - 1);
    st.SHRKND(n, 1) = st.DMMC(n, from);
    st.SHRKND(n, 2) = st.DMCAR(n, from);
    st.SHREXP(n) = st.DMEXP(n, from);
    st.SHRKND(n, 3) = float(1.0 - double(st.SHRKND(n, 1)) - double(st.SHRKND(n, 2)));
  }
}

// Lane widths of the step, and the "moved in this step" marks of the lists cleared. A mark
// only matters on a record in use, so each list is cleared up to its count.
void refreshLanes(EngineState &st) {
  for (int l = 1; l <= st.NLINK; ++l) {
    for (int lane = 1; lane <= 9; ++lane) {
      int tenths =
          lane == 7 ? pack::lane7WidthTenths(st.LGEO4(l)) : pack::laneWidthTenths(st.LANWID(l));
      st.WIDL(l, lane) = float(double(0.1f) * tenths);
      int vehicles = std::clamp(st.VEHCOD(l, lane, 0), 0, 699);
      for (int s = 1; s <= vehicles; ++s)
        st.IVTIM(l, lane, s) = std::abs(st.IVTIM(l, lane, s));
      int records = std::clamp(st.BOXCOD(l, lane, 0), 0, 50);
      for (int s = 1; s <= records; ++s)
        st.IBTIM(l, lane, s) = std::abs(st.IBTIM(l, lane, s));
    }
  }
}

void firstStepSetUp(EngineState &st) {
  LANPLN(st);
  GEOSET(st);
  BOXLAN(st);
  for (int n = 1; n <= st.NINT; ++n) {
    if (st.NODUSE(n) == 0)
      continue;
    st.NODE = n;
    for (int k = 1; k <= st.NODLNK(n, 0); ++k)
      STAGE2(st, st.NODLNK(n, k));
  }
}

// The free-format progress line, built in place: a step allocates nothing.
void writeProgress(EngineState &st) {
  char line[48];
  const int n = std::snprintf(line, sizeof line, "   Simulation Time=%*d\n",
                              FreeLine::kFreeIntWidth, st.ISIM);
  st.console.write(line, n);
}

// The seeds of a run follow from those the run before saved. A run in a state of its own works
// those out from its cards, so that the runs at once wait for none before them.
void startRandomStreams(EngineState &st) {
  if (st.exchange)
    replaySavedSeeds(st);
  deriveRunSeeds(st);
  SEEDST(st);
}

void step(EngineState &st, int jt) {
  ++st.ISIM;
  if (jt == 1) {
    ARRSCH(st);
    st.NEWPER.fill(1);
  }
  st.LDONE.fillRows(st.linkMark(), 0); // the links the cards named are all a run can mark
  if (st.ISIM == st.NXTPRT) {
    writeProgress(st);
    st.NXTPRT += kProgressInterval;
  }
  refreshLanes(st);
  if (st.ISIM == 0)
    firstStepSetUp(st);
  GENVEH(st);
  LNKDRV(st);
  SIGSTP(st);
  PLNCHG(st);
  RPTOUT(st);
  if (st.afterStep)
    st.afterStep(st);
}

} // namespace

void runCase(EngineState &st) {
  writeLine(st, To::report, FreeLine().str());
  writeLine(st, To::console, FreeLine("****CASE=").integer(st.ICASE).str());
  INITRN(st);
  READIN(st);
  LNKORD(st);
  MOVTAB(st);
  FREEV(st);
  st.ISIM = -1;
  SIGINI(st);
  st.ITEND = 0;
  for (int p = 1; p <= st.NPER; ++p)
    st.ITEND += st.IDUR(p);
  st.IRPT = st.ITEND + kReportDelay;
  for (st.IPER = 1; st.IPER <= st.NPER + 1; ++st.IPER) {
    if (st.IPER == 1)
      startRandomStreams(st);
    if (st.IPER == st.NPER + 1)
      st.IDUR(st.IPER) = kSettlingDuration;
    startPeriod(st);
    for (int jt = 1; jt <= st.IDUR(st.IPER); ++jt) {
      if (st.exchange)
        st.exchange->checkpoint(st);
      step(st, jt);
    }
  }
}

void INITRN(EngineState &st) {
  static_cast<RunScalars &>(st) = RunScalars{};
  static_cast<StepScalars &>(st) = StepScalars{};
  st.resetRunTables();
  for (int k = 1; k <= 8; ++k)
    st.MVORD(k) = kMvord[k - 1];
}

void startExecution(EngineState &st) {
  st.LEGFLG = 0;
  for (int k = 1; k <= 21; ++k)
    st.FACT21(k) = kFact21[k - 1];
  readFirstCard(st);
  announceFirstCard(st);
}

void SIMMAIN(EngineState &st) {
  startExecution(st);
  for (st.ICASE = 1; st.ICASE <= st.NCASEX; ++st.ICASE)
    runCase(st);
}

} // namespace drovik
