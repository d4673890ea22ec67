// Cards of the link chains of the report (49): one card per link of a chain, in chain order.
#include "control/cards.h"

#include "control/card_checks.h"
#include "control/engine_state.h"
#include "control/line_writer.h"
#include "control/messages.h"
#include "control/packing.h"

namespace drovik {

void cardType49(EngineState &st) {
  const int chain = st.IDATA(2);
  if (chain > kChain.hi)
    refuse(
        st, To::report,
        {freeLine("ERROR: NUMBER OF LINK CHAINS >4"), freeLine("       REDUCE in TYPE 49 data")});
  checkedValue(st, chain, 1, kChain.hi, "CHAIN ID");
  const int entry = st.NCHLNK(chain) + 1;
  if (entry > kChainEntry.hi)
    refuse(st, To::report,
           {freeLine("ERROR: NUMBER OF LINKS on Chain=", chain),
            freeLine("       is >50 in TYPE 49 data")});
  const int link = acceptLink(st, st.IDATA(3));
  int lane[4];
  for (int k = 0; k < 4; ++k) // 0 = none, else a lane the report shows for the link
    lane[k] = checkedValue(st, st.IDATA(k + 4), 0, kLane.hi, "LANE");
  st.NCHLNK(chain) = entry;
  st.CHAIN(chain, entry) = pack::packChain(link, lane[0], lane[1], lane[2], lane[3]);
}

} // namespace drovik
