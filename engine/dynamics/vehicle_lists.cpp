/*
 * Keeps each lane's vehicles in parallel per-slot tables, ordered front to back, with the count in
 * slot 0 of VEHCOD. It moves records between slots to delete a vehicle, re-sort one after its
 * move, change lanes and take a bus out of a berth. Every insertion or removal shifts a run of
 * slots by one and then rewrites the count. A shift moves either all fields or only the travelling
 * ones, which leaves the queue flags with their slot. Callers set KLINK, LANE, I, NN or JSLOT and
 * the current vehicle's fields before each call, and a VEHGET fetch is followed by
 * takeFetchedVehicle.
 */
#include "dynamics/vehicle_lists.h"

#include "control/engine_state.h"
#include "control/line_writer.h"
#include "control/messages.h"
#include "control/packing.h"
#include "control/real_math.h"
#include "dynamics/bus_routes.h"

namespace drovik {

namespace {

// The 15 fields that travel with a vehicle when records shift; the queue flags IFLG3, IFLG4 and
// IFLG8 belong to the slot.
template <class F> void forTravellingFields(EngineState &st, F &&f) {
  f(st.VEHCOD);
  f(st.IVPOS);
  f(st.VSPD);
  f(st.VDES);
  f(st.VDES0);
  f(st.IVSEN);
  f(st.IVLEN);
  f(st.IVTIM);
  f(st.ISTOPT);
  f(st.ITFREE);
  f(st.ITFARR);
  f(st.INSTOP);
  f(st.VSENS);
  f(st.IVA17);
  f(st.IVID);
  f(st.IVFLG);
}

// Chooses whether a slot copy also carries the queue flags: VEHDEL and passing ahead move them
// with the record, while CLSSLT, lane changes and bus insertion leave them in their slots.
enum class Fields { all, travelling };

// Slot `from` keeps its values after the copy, so the caller either overwrites it or drops it
// beyond the count.
void copySlot(EngineState &st, int link, int lane, int from, int to, Fields which) {
  auto copy = [&](auto &table) { table(link, lane, to) = table(link, lane, from); };
  forTravellingFields(st, copy);
  if (which == Fields::all) {
    copy(st.IFLG3);
    copy(st.IFLG4);
    copy(st.IFLG8);
  }
}

// Records first..last move one slot forward, front first.
void shiftForward(EngineState &st, int link, int lane, int first, int last, Fields which) {
  // Example: first=3, last=5 copies 3→2, 4→3, 5→4, and slot 5 keeps a stale copy that lies beyond
  // the new count.
  for (int k = first; k <= last; ++k)
    copySlot(st, link, lane, k, k - 1, which);
}

// Records first..last move one slot back, back first.
void shiftBack(EngineState &st, int link, int lane, int first, int last, Fields which) {
  // Example: first=2, last=4 copies 4→5, 3→4, 2→3, and slot 2 is left as a duplicate for the
  // caller to overwrite; with last < first nothing is copied.
  for (int k = last; k >= first; --k)
    copySlot(st, link, lane, k, k + 1, which);
}

// Kind, movement, jam gap, position, sensitivity and length of the current vehicle.
void writeCurrentVehicle(EngineState &st, int link, int lane, int slot) {
  // Only these four packed words are written here; speed, desired speed and the other fields are
  // the caller's to write.
  st.IVPOS(link, lane, slot) = st.IXNEW;
  st.VEHCOD(link, lane, slot) = pack::packVehcod(st.KIND2, st.MOVE2, st.IR2);
  st.IVSEN(link, lane, slot) = pack::packIvsen(st.ISEN2, st.ISENL2);
  st.IVLEN(link, lane, slot) = pack::packIvlen(st.ILEN2, st.ILENS2);
}

// The record in slot `from` goes to slot `to` ahead of it, the records between one slot back.
// Of its fields only those the caller does not write anew go with it.
void passRecordsAhead(EngineState &st, int link, int lane, int from, int to) {
  // Saves the fields VEHSRT does not rewrite before the shift overwrites slot `from`. Example:
  // from=5, to=2 moves slots 2..4 to 3..5, and record 5's saved fields then land in slot 2.
  const float vsens = st.VSENS(link, lane, from);
  const int ivid = st.IVID(link, lane, from);
  const int istopt = st.ISTOPT(link, lane, from);
  const int itfree = st.ITFREE(link, lane, from);
  const int itfarr = st.ITFARR(link, lane, from);
  const int instop = st.INSTOP(link, lane, from);
  const int ivflg = st.IVFLG(link, lane, from);
  const int iflg3 = st.IFLG3(link, lane, from);
  const int iflg4 = st.IFLG4(link, lane, from);
  const int iflg8 = st.IFLG8(link, lane, from);
  shiftBack(st, link, lane, to, from - 1, Fields::all);
  st.VSENS(link, lane, to) = vsens;
  st.IVID(link, lane, to) = ivid;
  st.ISTOPT(link, lane, to) = istopt;
  st.ITFREE(link, lane, to) = itfree;
  st.ITFARR(link, lane, to) = itfarr;
  st.INSTOP(link, lane, to) = instop;
  st.IVFLG(link, lane, to) = ivflg;
  st.IFLG3(link, lane, to) = iflg3;
  st.IFLG4(link, lane, to) = iflg4;
  st.IFLG8(link, lane, to) = iflg8;
}

// Lane change of the vehicle in slot I of (KLINK, LANE) into slot JSLOT of (link, lane).
bool openSlot(EngineState &st, int link, int lane, bool newSpeed) {
  if (!hasRoom(st, link, lane))
    return false;
  const int src = st.I;
  const int j = st.JSLOT;
  // ISPNEW is in tenths, so 125 gives 12.5.
  const float speed = newSpeed ? float(double(st.ISPNEW) * 0.1f) : st.VSPD(st.KLINK, st.LANE, src);
  // Everything that is copied is read before the target list changes.
  const float vdes = st.VDES(st.KLINK, st.LANE, src);
  const float vdes0 = st.VDES0(st.KLINK, st.LANE, src);
  const int ivtim = st.IVTIM(st.KLINK, st.LANE, src);
  const int istopt = st.ISTOPT(st.KLINK, st.LANE, src);
  const int itfree = st.ITFREE(st.KLINK, st.LANE, src);
  const int itfarr = st.ITFARR(st.KLINK, st.LANE, src);
  const int instop = st.INSTOP(st.KLINK, st.LANE, src);
  const float vsens = st.VSENS(st.KLINK, st.LANE, src);
  const int iva17 = st.IVA17(st.KLINK, st.LANE, src);
  const int ivid = st.IVID(st.KLINK, st.LANE, src);

  const int nvt = vehicleCount(st, link, lane);
  // Only travelling fields move, so slot j keeps the queue flags of its former occupant until
  // applyQueueRule runs.
  shiftBack(st, link, lane, j, nvt, Fields::travelling);
  writeCurrentVehicle(st, link, lane, j);
  st.VSPD(link, lane, j) = speed;
  st.VDES(link, lane, j) = vdes;
  st.VDES0(link, lane, j) = vdes0;
  st.IVTIM(link, lane, j) = ivtim;
  st.ISTOPT(link, lane, j) = istopt;
  st.ITFREE(link, lane, j) = itfree;
  st.ITFARR(link, lane, j) = itfarr;
  st.INSTOP(link, lane, j) = instop;
  st.VSENS(link, lane, j) = vsens;
  st.IVA17(link, lane, j) = iva17;
  st.IVID(link, lane, j) = ivid;
  st.VEHCOD(link, lane, 0) = nvt + 1;
  st.IVFLG(link, lane, j) = 0;
  // The rule runs for slot 1 without a new speed, which clears its flags, or for a later slot
  // below 10. Example: ISPNEW=95 (9.5) into slot 3 runs it; ISPNEW=120 does not, and slot 3 keeps
  // its old flags.
  const bool slowEnough = speed < 10.0f;
  if ((j == 1 && !newSpeed) || (j >= 2 && slowEnough))
    applyQueueRule(st, link, lane, j, st.IXNEW);
  // LCDONE is set only on this successful path.
  st.LCDONE = 1;
  return true;
}

} // namespace

// Slot 0 of VEHCOD holds the count rather than a vehicle code.
int vehicleCount(const EngineState &st, int link, int lane) { return st.VEHCOD(link, lane, 0); }

bool hasRoom(const EngineState &st, int link, int lane) {
  // Room means at most 698 vehicles now, so one insertion reaches at most kLaneCapacity.
  return vehicleCount(st, link, lane) < kLaneCapacity;
}

void requireRoom(EngineState &st, int link, int lane) {
  if (hasRoom(st, link, lane))
    return;
  refuse(st, {FreeLine("ERROR: NUMBER OF VEHICLES > 700").str(),
              FreeLine("       in lane=").integer(lane).str(),
              FreeLine("        of LINK=").integer(link).str()});
}

void unpackRecord(EngineState &st, const PackedRecord &r) {
  // Kind, movement and gap share one packed word; the gap is also kept as a float in XRG.
  st.KINDG = pack::vehicleKind(r.code);
  st.MOVEG = pack::vehicleMove(r.code);
  st.IRG = pack::vehicleGap(r.code);
  st.XRG = float(st.IRG);
  st.IPOSG = r.position;
  st.XPOSG = float(st.IPOSG);
  st.ISENG = pack::sensitivityHundredths(r.sensitivity);
  st.ISENL = pack::sensitivityClass(r.sensitivity);
  // Sensitivity is in hundredths (ISENG=85 gives 0.85), and lengths are in tenths (ILENG=152 gives
  // 15.2).
  st.SENSG = float(st.ISENG * 0.01_f);
  st.ILENG = pack::lengthTenths(r.length);
  st.XLENG = float(st.ILENG * 0.1_f);
  st.ILENS = pack::lastAccelTenths(r.length);
  st.XLENS = float(st.ILENS * 0.1_f);
  // Speed goes to tenths with truncation, so 12.37 gives 123.
  st.ISPDG = truncInt(double(r.speed) * 10);
  st.VSPDG = r.speed;
  // The time word packs the bus line, the dwell left and the time.
  st.LINEG = pack::busLine(r.time);
  st.IDWLG = pack::dwellLeft(r.time);
  st.ITIMG = pack::timeOf(r.time);
}

void VEHGET(EngineState &st, int LNK, int LAN) {
  const int nn = st.NN;
  const float speed = st.VSPD(LNK, LAN, nn);
  unpackRecord(st, {st.VEHCOD(LNK, LAN, nn), st.IVPOS(LNK, LAN, nn), st.IVSEN(LNK, LAN, nn),
                    st.IVLEN(LNK, LAN, nn), st.IVTIM(LNK, LAN, nn), speed});
  // The check runs after unpacking, so KINDG ... ITIMG are already filled when it refuses.
  if (speed < 0.0f)
    refuse(st, To::report,
           {FreeLine("speed L<0 LNK LAN NN=").integer(LNK).integer(LAN).integer(nn).str(),
            FreeLine("ISIM=").integer(st.ISIM).str()});
}

void takeFetchedVehicle(EngineState &st) {
  st.X = st.X0 = st.XPOSG;
  st.V = st.VSPDG;
  st.XLENC = st.XLENG;
  st.ILEN2 = st.ILENG;
  st.ISEN2 = st.ISENG;
  st.ISENL2 = st.ISENL;
  st.IR2 = st.IRG;
  st.XRC = st.XRG;
  st.LINE2 = st.LINEG;
  st.IDWL2 = st.IDWLG;
  st.ITIM2 = st.ITIMG;
  st.KIND2 = st.KINDG;
  st.MOVE2 = st.MOVEG;
  // MOVE8 drops the +8 mark: MOVE2=11 gives 3, and 5 or 8 stay as they are.
  st.MOVE8 = baseMove(st.MOVE2);
}

void VEHDEL(EngineState &st) {
  const int nv = vehicleCount(st, st.KLINK, st.LANE);
  // Example: nv=5, I=2 moves slots 3..5 to 2..4 with all fields, and the count becomes 4; I=nv
  // moves nothing.
  shiftForward(st, st.KLINK, st.LANE, st.I + 1, nv, Fields::all);
  st.VEHCOD(st.KLINK, st.LANE, 0) = nv - 1;
}

void CLSSLT(EngineState &st) {
  const int nv = vehicleCount(st, st.KLINK, st.LANE);
  shiftForward(st, st.KLINK, st.LANE, st.I + 1, nv, Fields::travelling);
  st.VEHCOD(st.KLINK, st.LANE, 0) = nv - 1;
}

void VEHSRT(EngineState &st) {
  const int link = st.KLINK, lane = st.LANE, i = st.I;
  // j stays 1 when no vehicle ahead is at or beyond IXNEW, so the vehicle goes to the front.
  int j = 1;
  // The first vehicle found at or ahead of IXNEW fixes j just behind it, so j never exceeds i.
  // Example: i=4, slots 1..3 at 500, 300, 200 and IXNEW=350 give j=2.
  for (int k = i - 1; k >= 1; --k) {
    if (st.IXNEW <= st.IVPOS(link, lane, k)) {
      j = k + 1;
      break;
    }
  }
  // Mostly the vehicle keeps its slot, and its other fields stay where they are.
  if (j < i)
    passRecordsAhead(st, link, lane, i, j);
  // A negative new speed is clamped to 0 before it is stored.
  if (st.ISPNEW < 0)
    st.ISPNEW = 0;
  writeCurrentVehicle(st, link, lane, j);
  st.VSPD(link, lane, j) = float(double(st.ISPNEW) * 0.1f);
  // Desired speed and its copy VDES0 both get IVDES2, which is in tenths.
  st.VDES(link, lane, j) = st.VDES0(link, lane, j) = float(double(st.IVDES2) * 0.1f);
  // IVTIM is repacked from LINE2, IDWL2 and ITIM2.
  st.IVTIM(link, lane, j) = pack::movedMark(pack::packIvtim(st.LINE2, st.IDWL2, st.ITIM2));
  st.IVA17(link, lane, j) = 1;
}

bool OPNSLT(EngineState &st, int LNK, int LAN) { return openSlot(st, LNK, LAN, false); }

bool OPNSL2(EngineState &st, int LNK, int LAN) { return openSlot(st, LNK, LAN, true); }

void VEHINS(EngineState &st, int JPOS, int LAN, int KSTOP, int KBERTH) {
  const int link = st.KLINK;
  // The check comes before any shift, so a refusal finds the list intact.
  requireRoom(st, link, LAN);
  const int nv = vehicleCount(st, link, LAN);
  // An appended bus goes behind the last vehicle, and then the shift below copies nothing.
  const bool appended = JPOS == nv + 1;
  shiftBack(st, link, LAN, JPOS, nv, Fields::travelling);

  const int berthTime = st.BRTIM(link, KSTOP, KBERTH);
  // Bus line and time come from the berth's time word, and the dwell restarts at 0.
  const int ivtim = pack::packIvtim(pack::busLine(berthTime), 0, pack::timeOf(berthTime));
  st.VEHCOD(link, LAN, JPOS) = st.BRCOD(link, KSTOP, KBERTH);
  st.IVPOS(link, LAN, JPOS) = st.BRPOS(link, KSTOP, KBERTH);
  st.IVSEN(link, LAN, JPOS) = st.BRSEN(link, KSTOP, KBERTH);
  st.IVLEN(link, LAN, JPOS) = st.BRLEN(link, KSTOP, KBERTH);
  st.ISTOPT(link, LAN, JPOS) = st.BRSTT(link, KSTOP, KBERTH);
  st.ITFREE(link, LAN, JPOS) = st.BRFREE(link, KSTOP, KBERTH);
  st.ITFARR(link, LAN, JPOS) = st.BRFARR(link, KSTOP, KBERTH);
  st.IVID(link, LAN, JPOS) = st.BRID(link, KSTOP, KBERTH);
  st.VSPD(link, LAN, JPOS) = 5.0f;
  // The link's IFFS times 1.617 gives both the desired speed and its copy.
  st.VDES(link, LAN, JPOS) = st.VDES0(link, LAN, JPOS) = float(st.IFFS(link) * double(1.617f));
  st.VSENS(link, LAN, JPOS) = 1.0f;
  // IVTIM is positive when the bus is appended at the back and negative when it is inserted
  // between vehicles.
  st.IVTIM(link, LAN, JPOS) = appended ? ivtim : -ivtim;
  // A slot opened for the bus never keeps a former vehicle's lane-change or held mark.
  st.IVFLG(link, LAN, JPOS) = 0;
  // An appended bus gets IVA17=0 and keeps the free slot's flags; an inserted bus is checked
  // against the vehicle ahead at its berth position.
  if (appended)
    st.IVA17(link, LAN, JPOS) = 0;
  else
    applyQueueRule(st, link, LAN, JPOS, st.BRPOS(link, KSTOP, KBERTH));
  st.VEHCOD(link, LAN, 0) = nv + 1;

  // The berth is emptied only after its fields are copied, and BSTNXT runs last, on the bus in its
  // new slot.
  st.BRCOD(link, KSTOP, KBERTH) = 0;
  st.BRSEN(link, KSTOP, KBERTH) = 0;
  st.BRLEN(link, KSTOP, KBERTH) = 0;
  st.BRTIM(link, KSTOP, KBERTH) = 0;
  st.BRSTT(link, KSTOP, KBERTH) = 0;
  st.BRFREE(link, KSTOP, KBERTH) = 0;
  st.BRFARR(link, KSTOP, KBERTH) = 0;
  st.BRPOS(link, KSTOP, KBERTH) = 0;
  st.BRID(link, KSTOP, KBERTH) = 0;
  BSTNXT(st, KSTOP, link, LAN, JPOS);
}

void applyQueueRule(EngineState &st, int link, int lane, int slot, double pos) {
  if (slot == 1) {
    st.IFLG3(link, lane, 1) = st.IFLG4(link, lane, 1) = 0;
    return;
  }
  const int ahead = slot - 1;
  // Only a queued vehicle ahead (IFLG4 == 1) can put this one in the queue.
  if (st.IFLG4(link, lane, ahead) != 1)
    return;
  // Example: ahead at 400, speed 10, length 150 tenths gives rear 375. Position 360 is 15 behind
  // it (< 20), so both flags become 1; position 350 is 25 behind, and the flags stay as they were.
  const double rear = double(st.IVPOS(link, lane, ahead)) - st.VSPD(link, lane, ahead) -
                      pack::lengthTenths(st.IVLEN(link, lane, ahead)) * double(0.1f);
  if (rear - pos < 20.0)
    st.IFLG3(link, lane, slot) = st.IFLG4(link, lane, slot) = 1;
}

} // namespace drovik
