#pragma once
// The per-step link driver: every link in processing order (downstream first) gets its link
// context loaded, its lane bookkeeping done, its intersection box and then its lanes moved.

namespace drovik {

struct EngineState;

// Moves every link, downstream links first.
void LNKDRV(EngineState &st);

// Loads the context of link KLINK (node, leg, bays, lanes, stop line, control ...).
void loadLinkContext(EngineState &st);
// Bays of KLINK: NLBAY, LBAYLEN, RBAYLEN, PKTLEN, NBAYS.
void LNKLAN(EngineState &st);
// Lanes and leg codes of KLINK: NLANES, LEGLOK, LEGLO1.
void LEGCTX(EngineState &st);
// Lane and movement tables of KLINK: LMOV, MVLOB, MVHIB, MVLO, MVHI, XLANE8.
void LANRST(EngineState &st);
// First and last downstream lane of every movement of KLINK: MVLAN1, MVLAN2.
void buildMovementLanes(EngineState &st);
// Bus-stop tables of KLINK: BSLANE, BSBYP, BSNLIN, BSXPOS, BSNBER.
void buildBusStops(EngineState &st);

} // namespace drovik
