#pragma once
// Handlers of the card types. Each reads its card from st.IDATA(1..10) (D1..D10), checks every
// value before it stores or indexes with it, and stores it or refuses the card (messages.h).
// The reader dispatches to them by data type (card_reader.cpp).

namespace drovik {

struct EngineState;

// Run control (cards_run.cpp).
void cardType1(EngineState &st);
void cardType2(EngineState &st);
void cardType3(EngineState &st);
// The seeds of the run (ISEED1/2), which it also saves for the next (ISDSV1/2), from its type-3
// cards and the seeds the run before saved.
void deriveRunSeeds(EngineState &st);
// The seeds the runs before st.ICASE saved, worked out again from program start, for a run that
// does not follow them in the same state.
void replaySavedSeeds(EngineState &st);
void endOfDeck(EngineState &st); // type 99
// Refuses a deck that gave no simulation period (no type-2 or type-3 card).
void checkPeriodsRead(EngineState &st);

// Network, links and lanes (cards_network.cpp).
void cardType4(EngineState &st);
void cardType5(EngineState &st);
void cardType15(EngineState &st);
void cardType16(EngineState &st);
void cardType17(EngineState &st);
void cardType18(EngineState &st);
void cardType19(EngineState &st);
void cardType23(EngineState &st);

// Discharge, turning, start-up, detectors, grades and vehicle data (cards_vehicle.cpp).
void storeCardDefaults(EngineState &st);  // at the start of every reading
void storeModelDefaults(EngineState &st); // when the type-1 card sets MODEL
void cardType22(EngineState &st);
void cardType24(EngineState &st);
void cardType25(EngineState &st);
void cardType26(EngineState &st);
void cardType27(EngineState &st);
void cardType28(EngineState &st);
void cardType29(EngineState &st);
void cardType30(EngineState &st);
void cardType33(EngineState &st);
void cardType34(EngineState &st);
// At the end card: the warning for links whose detectors stand in a divided right-turn pocket.
void warnDetectorsInPockets(EngineState &st);

// Buses and bus stops (cards_buses.cpp).
void cardType6(EngineState &st);
void cardType7(EngineState &st);
void cardType8(EngineState &st);
void cardType20(EngineState &st);
void cardType21(EngineState &st);
// At the network build: the bus lines' numbering and routes, and their schedule end times.
void buildBusSchedules(EngineState &st);

// Report chains (cards_chains.cpp).
void cardType49(EngineState &st);

// Signals (cards_signals.cpp).
void cardType50(EngineState &st);
void cardType51(EngineState &st);
void cardType52(EngineState &st);
void cardType53(EngineState &st);
// At the end of the deck: every node plan has a cycle of positive length.
void checkSignalPlans(EngineState &st);

// Demand (cards_demand.cpp).
void cardType60(EngineState &st);

} // namespace drovik
