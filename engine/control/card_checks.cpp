/*
 * Range checks of card values: checkedValue hands back the value and refuses the card when it
 * falls outside lo..hi. acceptLink adds the link-ID range and notes the ID. acceptKnownLink also
 * requires that a type-4 card was read for that link.
 */
#include "control/card_checks.h"

#include "control/engine_state.h"
#include "control/line_writer.h"
#include "control/messages.h"

#include <string>

namespace drovik {

int checkedValue(EngineState &st, int value, int lo, int hi, const char *what) {
  if (value < lo || value > hi)
    refuse(
        st,
        {FreeLine("ERROR: " + std::string(what) + " OUT OF RANGE " + std::to_string(lo) + "-" +
                  std::to_string(hi))
             .str(),
         FreeLine("       DATA TYPE=").integer(st.IDATA(1)).text("  VALUE=").integer(value).str()});
  return value;
}

int acceptLink(EngineState &st, int id) {
  checkedValue(st, id, 1, kMaxLinks, "LINK ID");
  st.noteLink(id);
  return id;
}

int acceptKnownLink(EngineState &st, int id) {
  acceptLink(st, id);
  // The range check in acceptLink runs first, so `id` lies in 1..kMaxLinks before it indexes
  // cardSeen; a nonzero entry means a type-4 card for this link has been read.
  if (st.cardSeen(4, id) == 0)
    refuse(st, {FreeLine("ERROR: TYPE 4 data missing for link=").integer(id).str(),
                FreeLine("       DATA TYPE=").integer(st.IDATA(1)).str()});
  return id;
}

int acceptNode(EngineState &st, int node) {
  return checkedValue(st, node, 1, st.NMAXN, "NODE NUMBER");
}

} // namespace drovik
