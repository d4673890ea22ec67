// Cards of run control: units and runs (type 1), periods (type 2), seeds (type 3), the end.
#include "control/cards.h"

#include "control/engine_state.h"
#include "control/line_writer.h"
#include "control/messages.h"
#include "control/random.h"

namespace drovik {

namespace {

constexpr int kMaxRuns = 30;
constexpr int kMaxPeriods = 90;
constexpr int kShortestLaterPeriod = 15;

int D(const EngineState &st, int k) { return st.IDATA(k); }

// A period after the first shorter than 15 s (the text names the 2nd period for all of them).
void checkDuration(EngineState &st, int period, int duration) {
  if (period == 1 && duration < 0)
    refuse(st, {FreeLine("ERROR: Duration of 1st Simulation Period < 0 s").str(),
                FreeLine("       DATA TYPE ITP=").integer(2).integer(duration).str()});
  if (period >= 2 && duration < kShortestLaterPeriod)
    refuse(st, {FreeLine("ERROR: Duration of 2nd Simulation Period < 15 s").str(),
                FreeLine("       DATA TYPE ITP=").integer(2).integer(duration).str()});
  if (period > kMaxPeriods)
    refuse(st, {FreeLine("ERROR:NUMBER OF SIMULATION PERIODS >90").str(),
                FreeLine("      CHECK TYPE 1 DATA").str()});
}

void addPeriod(EngineState &st, int period, int duration) {
  checkDuration(st, period, duration);
  st.periodCount = period;
  st.IDUR(period) = duration;
  st.ITSUM += duration;
}

bool isSeed(int value) { return value >= 1000 && value <= 99999; }

struct SeedPair {
  int first, second;
};

// The seeds run `run` saves, from those the run before it saved and the type-3 cards of the
// deck, which every run reads alike: run 1 takes the card's, an even run keeps the odd run's
// before it (its antithetic twin), a later odd run draws new ones from them, once per card.
SeedPair seedsSavedBy(const EngineState &st, int run, SeedPair before) {
  for (int card = 1; card <= st.seedCards; ++card) {
    if (run == 1) {
      before = {st.seedCard1, st.seedCard2};
    } else if (run % 2 == 1) {
      int out = 0;
      float u = 0.0f;
      RNDNUM(before.first, out, u);
      RNDNUM(before.second, out, u);
    }
  }
  return before;
}

} // namespace

void cardType1(EngineState &st) {
  if (st.cardSeen(1, 1) != 0)
    refuse(st, {FreeLine("ERROR: TYPE 1 data appears more than once").str(),
                FreeLine("REVISE TYPE 1 data").str()});
  st.cardSeen(1, 1) = 1;
  // Only the first card is of type 1 here (any other is refused above or by the main program),
  // and the main program has parsed it already.
  st.IUNIT = st.IUNIT1;
  if (st.IUNIT != 2)
    refuse(st, {FreeLine("ERROR: Only metric units can be used").str(),
                FreeLine("       Modify Type 1 data and use metric units").str()});
  st.IPRINT = st.IECHO1;
  if (st.NCASEX > kMaxRuns)
    refuse(st,
           {FreeLine("ERROR: SIMULATION RUNS > 30").str(), FreeLine("REVISE TYPE 1 data").str()});
  st.MODEL = st.MODEL1;
  storeModelDefaults(st);
}

void cardType2(EngineState &st) {
  int card = ++st.type2Count;
  for (int k = 2; k <= 10; ++k) {
    int duration = D(st, k);
    if (k == 2) {
      int period = card == 1 ? 1 : 9 * (card - 1) + 1;
      if (period == 1)
        st.IDUR1 = duration;
      addPeriod(st, period, duration);
    } else if (duration > 0) {
      addPeriod(st, st.periodCount + 1, duration);
    }
  }
}

// The antithetic flag comes from the card by run number; the seeds are derived once the run is
// set up (deriveRunSeeds), from the last card's and those the run before saved.
void cardType3(EngineState &st) {
  st.NPER = st.periodCount;
  st.IANTI = D(st, 2);
  if (st.ICASE > 1 && st.ICASE % 2 == 0)
    st.IANTI = D(st, 2) == 1 ? 0 : 1;
  ++st.seedCards;
  st.seedCard1 = D(st, 3);
  st.seedCard2 = D(st, 4);
  if (!isSeed(D(st, 3)) || !isSeed(D(st, 4)))
    refuse(st, {FreeLine("ERROR: SEED NUMBER in TYPE 3 data <1000 or >99999").str(),
                FreeLine("       DATA TYPE=").integer(3).str()});
}

void deriveRunSeeds(EngineState &st) {
  if (st.seedCards == 0)
    return;
  const SeedPair saved = seedsSavedBy(st, st.ICASE, {st.ISDSV1, st.ISDSV2});
  st.ISEED1 = st.ISDSV1 = saved.first;
  st.ISEED2 = st.ISDSV2 = saved.second;
}

void replaySavedSeeds(EngineState &st) {
  SeedPair saved{0, 0}; // as at program start
  for (int run = 1; run < st.ICASE; ++run)
    saved = seedsSavedBy(st, run, saved);
  st.ISDSV1 = saved.first;
  st.ISDSV2 = saved.second;
}

void checkPeriodsRead(EngineState &st) {
  if (st.NPER < 1)
    refuse(st, {FreeLine("ERROR: NO SIMULATION PERIOD IN INPUT FILE").str(),
                FreeLine("       CHECK TYPE 2 AND TYPE 3 DATA").str()});
}

void endOfDeck(EngineState &st) {
  checkPeriodsRead(st);
  for (st.IPER = 1; st.IPER <= st.NPER; ++st.IPER)
    if (st.HAS60(st.IPER) == 0)
      writeLine(st, To::report,
                FreeLine("CAUTION: No TYpe 60 data for simulation period:").integer(st.IPER).str());
  warnDetectorsInPockets(st);
}

} // namespace drovik
