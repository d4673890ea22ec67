#pragma once
// The network build at the first type-15 card: period start times, the numbering of links,
// nodes and bus lines, the legs of every node, the links entering and leaving each leg, and the
// leg that each movement reaches.

namespace drovik {

struct EngineState;

void buildNetwork(EngineState &st);

// Refuses a card of types 4 to 8 once the network has been built from them.
void requireNetworkNotBuilt(EngineState &st);

// At the end of the deck: every link has its lanes (type 15), length (17) and widths (23).
void checkLinkCards(EngineState &st);

} // namespace drovik
