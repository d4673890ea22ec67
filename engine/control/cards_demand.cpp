// Cards of the demand (60): the flow of a source node in a period and its vehicle shares.
#include "control/cards.h"

#include "control/card_checks.h"
#include "control/engine_state.h"
#include "control/line_writer.h"
#include "control/messages.h"
#include "control/units.h"

namespace drovik {

// Stores one period's demand at a source node after range checks: the flow and the three vehicle
// shares go in as hundredthsOf of their percentages. HAS60 is set for the period, so endOfDeck
// writes no caution for it.
void cardType60(EngineState &st) {
  const int period = st.IDATA(2), node = st.IDATA(3);
  if (period > kPeriod.hi)
    refuse(st, {freeLine("NUMBER OF Simulation intervals specified by one"),
                freeLine("or more Type 60 data > 90")});
  checkedValue(st, period, 1, kPeriod.hi, "PERIOD");
  // Source nodes are numbered above the internal nodes. An accepted node lies in NINT + 1 ..
  // NMAXN.
  if (node < st.NINT + 1)
    refuse(st, {freeLine("ERROR:SOURCE NODE ID STARTS FROM 50"), freeLine("       NODE=", node),
                freeLine("      CHECK TYPE 60 DATA")});
  if (node > st.NMAXN)
    refuse(st, {freeLine("ERROR:SOURCE NODE ID CANNOT EXCEED 100"), freeLine("       NODE=", node),
                freeLine("      CHECK TYPE 60 DATA")});
  const int flow = checkedValue(st, st.IDATA(4), 0, 99999, "FLOW");
  const int motorcycles = checkedValue(st, st.IDATA(5), 0, 100, "PER CENT");
  const int cars = checkedValue(st, st.IDATA(6), 0, 100, "PER CENT");
  const int express = checkedValue(st, st.IDATA(7), 0, 100, "PER CENT");
  // Only the motorcycle and car shares must together stay within 1.0. The express share is checked
  // only against its own 0..100 range.
  if (hundredthsOf(motorcycles) + hundredthsOf(cars) > 1.0)
    refuse(st, {freeLine("ERROR: SUM OF MOTORCYCLES AND CARS > 1.0"),
                freeLine("       NODE=", node), freeLine("       CHECK TYPE 60 DATA")});
  st.HAS60(period) = 1;
  st.DMFLOW(node, period) = float(flow);
  st.DMMC(node, period) = float(hundredthsOf(motorcycles));
  st.DMCAR(node, period) = float(hundredthsOf(cars));
  st.DMEXP(node, period) = float(hundredthsOf(express));
}

} // namespace drovik
