#pragma once
// Range checks of card values, made before a value is stored or used as an index. A value out
// of range refuses the card with two lines on the console:
//     ERROR: <WHAT> OUT OF RANGE <lo>-<hi>
//            DATA TYPE=<type>  VALUE=<value>

namespace drovik {

struct EngineState;

// Returns `value` when it lies in lo..hi; otherwise refuses the card in IDATA.
int checkedValue(EngineState &st, int value, int lo, int hi, const char *what);

// A link ID of a card: 1..200. Every accepted ID is noted for the run reset of the link tables.
int acceptLink(EngineState &st, int id);

// A link ID of a card that describes a declared link: 1..200, and a type-4 card read for it.
int acceptKnownLink(EngineState &st, int id);

// A node number of a card: 1..NMAXN.
int acceptNode(EngineState &st, int node);

} // namespace drovik
