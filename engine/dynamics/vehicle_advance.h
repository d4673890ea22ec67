#pragma once
// The end of the current vehicle's step: the planned acceleration applied over the step, the
// new position and speed written back, and the vehicle handed on by its discharge case (kept
// in its lane, moved to another lane, into the intersection box, the holding lane or the
// receiving link, or out of the network). Departures from a measured lane enter its statistics.

namespace drovik {

struct EngineState;

// Discharge cases of the advance.
enum DischargeCase {
  kExitNetwork = 1,   // link ends at a source node
  kStopAtLine = 2,    // re-sort, a crawl becomes a stop
  kPocketCross = 3,   // pocket lane 1 over the line into the receiving link
  kAdvance = 4,       // ordinary advance
  kToPocketOrBay = 5, // lane shift into the right-turn pocket or bay
  kToBoxLane9 = 6,    // movement 8 into box lane 9
  kYieldPoint = 7,    // into the box at the movement's yield point, else as 8
  kToBoxLane = 8,     // into box lane BLANE, or through the box into the receiving link
  kMotorcycleBox = 9,
  kMotorcycleWait = 10,
  kTwoStageTurn = 11,
  kBusAdvance = 12,
  kToHoldingLane = 13,
  kPocketLane = 14,
  kPocketPass = 15,
  kBusAtStop = 16,
};

// Moves the current vehicle (slot I of lane LANE of KLINK) by one step with acceleration ACC,
// never past LIMPOS when it can stop there, and discharges it by ICODE (case 7 may become 8);
// BLANE is the box lane of case 8.
void ADVVEH(EngineState &st, int &ICODE, int LIMPOS, int BLANE);

} // namespace drovik
