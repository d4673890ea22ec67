#pragma once
// Lane vehicle lists: one list per link and lane, the vehicles in slots 1..NV from the front
// (largest IVPOS) to the back, NV in slot 0 of VEHCOD. A record is one slot of the 18 parallel
// lane tables. The list operations work on the current link, lane and slot (KLINK, LANE, I) and
// the current vehicle of the lane walk (KIND2, MOVE2, IXNEW ...).

namespace drovik {

struct EngineState;

inline constexpr int kLaneCapacity = 699;

// Vehicles in list (link, lane).
int vehicleCount(const EngineState &st, int link, int lane);
bool hasRoom(const EngineState &st, int link, int lane);
// Stops the run with the lane walk's over-capacity lines when list (link, lane) is full.
void requireRoom(EngineState &st, int link, int lane);

// The packed words of one lane or box record.
struct PackedRecord {
  int code, position, sensitivity, length, time;
  float speed;
};
// Unpacks a record into KINDG ... ITIMG (with XRG, XPOSG, SENSG, XLENG, XLENS).
void unpackRecord(EngineState &st, const PackedRecord &r);

// Unpacks slot NN of (LNK, LAN) into KINDG ... ITIMG; a negative speed stops the run.
void VEHGET(EngineState &st, int LNK, int LAN);

// The record just unpacked (KINDG ... ITIMG, by VEHGET or a box fetch) becomes the current
// vehicle: position, speed, lengths, sensitivity codes, route, bus line, dwell, time, kind and
// movement. Desired speed and sensitivity come from the list's own tables and stay the caller's.
void takeFetchedVehicle(EngineState &st);

// A movement code without the mark (+8) it carries on its way through the intersection.
inline int baseMove(int move) { return move > 8 ? move - 8 : move; }

// Deletes slot I of (KLINK, LANE): every record behind it moves one slot forward.
void VEHDEL(EngineState &st);
// Closes slot I of (KLINK, LANE) after its vehicle was copied elsewhere; the queue flags
// IFLG3, IFLG4 and IFLG8 stay with their slots.
void CLSSLT(EngineState &st);
// Re-sorts the vehicle of slot I of (KLINK, LANE) after its move to IXNEW and writes it back,
// re-packed and marked as moved in this step.
void VEHSRT(EngineState &st);

// Lane change: opens slot JSLOT of (LNK, LAN) and writes the vehicle of slot I of (KLINK, LANE)
// into it; the caller closes the source slot with CLSSLT. OPNSLT keeps the vehicle's speed,
// OPNSL2 gives it ISPNEW. A full target lane refuses the move: nothing is written, LCDONE is
// left alone and the result is false.
bool OPNSLT(EngineState &st, int LNK, int LAN);
bool OPNSL2(EngineState &st, int LNK, int LAN);

// A bus leaves berth KBERTH of stop KSTOP of link KLINK into slot JPOS (1..NV+1) of
// (KLINK, LAN); the berth is emptied and the bus gets its next stop (NSTOPK set by the caller).
// A full lane stops the run.
void VEHINS(EngineState &st, int JPOS, int LAN, int KSTOP, int KBERTH);

// Queue flags IFLG3 and IFLG4 of a vehicle written into slot `slot` of (link, lane) at position
// `pos`: 0 in slot 1; elsewhere both 1 when the vehicle ahead is queued and its rear at the start
// of the step lies less than 20 ft ahead, otherwise the slot keeps its flags.
void applyQueueRule(EngineState &st, int link, int lane, int slot, double pos);

} // namespace drovik
