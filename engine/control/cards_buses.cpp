// Cards of the bus lines (6), their schedules (7) and routes (8), the bus stops (20) and the
// lines each stop serves (21).
#include "control/cards.h"

#include "control/card_checks.h"
#include "control/engine_state.h"
#include "control/line_writer.h"
#include "control/messages.h"
#include "control/network_build.h"
#include "control/packing.h"
#include "control/real_math.h"
#include "control/units.h"

namespace drovik {

namespace {

constexpr int kMaxBusLines = 20;
constexpr int kMaxSchedules = 10;
constexpr int kMaxRouteLinks = 50;
constexpr int kMaxStops = 4;
constexpr int kMaxBerths = 5;
constexpr int kMaxStopPosition = 3048; // m: 9999 ft rounded
constexpr int kBerthLength = 46;       // ft
constexpr int kStopClearance = 5;      // ft before the stop line

// A bus line ID of types 7 and 8, after their own test of the upper bound.
int acceptLineId(EngineState &st) {
  // Types 7 and 8 refuse IDs above 20 with their own messages first, so in practice this check
  // catches only IDs below 1.
  return checkedValue(st, st.IDATA(2), 1, kMaxBusLines, "BUS LINE ID");
}

// Only the type-7 periods read before this type-8 card are summed. For example, periods of 1800
// and 1200 give 3000, which is below an ITSUM of 3600, so the four warning lines are written and
// reading goes on.
void warnShortOperation(EngineState &st, int line) {
  double operation = 0.0;
  for (int p = 1; p <= st.NSCHED(line); ++p)
    operation += st.BSPDUR(line, p);
  if (operation >= st.ITSUM)
    return;
  writeLine(st, To::console, freeLine("WARNING: Total OPERATION duration of BUS LINE=", line));
  writeLine(st, To::console, FreeLine("       is ").real(operation).str());
  writeLine(st, To::console,
            freeLine("       IT is shorter than total simulation time =", st.ITSUM));
  writeLine(st, To::console, freeLine("       Consider modify Type 7 or type 2 data"));
}

// The routines that generate buses visit lines 1..NBUSL and start each bus on its route.
void checkBusLine(EngineState &st, int line) {
  // NBUSL counts the type-6 cards, so a line in 1..NBUSL without a type-6 card means the numbering
  // has a gap. A route link numbered above NLINK is reported as having no type-4 data.
  if (st.cardSeen(6, line) == 0)
    refuse(st, {freeLine("ERROR: BUS LINES MUST BE NUMBERED 1 TO", st.NBUSL),
                freeLine("       BUS LINE MISSING=", line), freeLine("       CHECK DATA TYPE 6")});
  if (st.NRTLK(line) == 0)
    refuse(st,
           {freeLine("ERROR: NO ROUTE for bus line=", line), freeLine("       CHECK DATA TYPE 8")});
  for (int i = 1; i <= st.NRTLK(line); ++i)
    if (st.ROUTE(line, i) > st.NLINK)
      refuse(st,
             {freeLine("ERROR: NO TYPE 4 data for ROUTE LINK=", st.ROUTE(line, i)),
              freeLine("       BUS LINE at fault is", line), freeLine("       CHECK DATA TYPE 8")});
}

} // namespace

void cardType6(EngineState &st) {
  requireNetworkNotBuilt(st);
  const int line = st.IDATA(2), entry = st.IDATA(3);
  // The ID test comes before the count, so the message shows NBUSL as the number of lines accepted
  // before this card.
  if (line == 0)
    refuse(st, {freeLine("ERROR: ID IS MISSING for bus line=", st.NBUSL),
                freeLine("       TYPE 8 data")});
  ++st.NBUSL;
  if (line > kMaxBusLines)
    refuse(st, {freeLine("ERROR: NUMBER OF BUS LINES > 20 "), freeLine("       DATA TYPE 6")});
  checkedValue(st, line, 1, kMaxBusLines, "BUS LINE ID");
  if (st.cardSeen(6, line) != 0)
    refuse(st, {freeLine("ERROR: TYPE 6 data have already been read"),
                freeLine("       for BUS LINE=", line)});
  // The entry node must lie in NINT+1..NMAXN.
  if (entry <= st.NINT)
    refuse(st, {freeLine("ERROR: ENTRY NODE ID <=", st.NINT), freeLine("        DATA TYPE 6")});
  if (entry > st.NMAXN)
    refuse(st, {freeLine("ERROR: ENTRY NODE ID >", st.NMAXN), freeLine("        DATA TYPE 6")});
  st.cardSeen(6, line) = 1;
  st.BLNODE(line) = entry;
  st.BLOPT(line) = st.IDATA(4);
}

void cardType7(EngineState &st) {
  requireNetworkNotBuilt(st);
  if (st.IDATA(2) > kMaxBusLines)
    refuse(st, {freeLine("ERROR:BUS LINE ID > 20"), freeLine("      DATA TYPE 7")});
  const int line = acceptLineId(st);
  const int period = st.IDATA(3);
  if (period > kMaxSchedules)
    refuse(st, {freeLine("ERROR:BUS SCHEDULING PERIOD > 10"), freeLine("      DATA TYPE 7")});
  // Periods must arrive in order: after periods 1 and 2 of a line, the next card for that line
  // must give 3.
  if (period != st.NSCHED(line) + 1)
    refuse(st, {freeLine("ERROR: BUS SCHEDULING PERIODS ARE NOT"),
                freeLine("       NUMBERED CONSECUTELY, 1,2,3, ..."),
                freeLine("       CHECK DATA TYPE 7, bus line=", line)});
  st.NSCHED(line) = period;
  st.BSPDUR(line, period) = float(st.IDATA(4));
  st.BSHDWY(line, period) = float(st.IDATA(5));
}

void cardType8(EngineState &st) {
  requireNetworkNotBuilt(st);
  if (st.IDATA(2) > kMaxBusLines)
    refuse(st, {freeLine("ERROR: NUMBER OF BUS LINES EXCEEDs 20"), freeLine("       DATA TYPE 8")});
  const int line = acceptLineId(st);
  warnShortOperation(st, line);
  // D3..D10 give up to eight route links per card, and fields of zero or less are skipped. A
  // line's route can therefore span several type-8 cards, appended in the order read.
  for (int k = 3; k <= 10; ++k) {
    const int link = st.IDATA(k);
    if (link <= 0)
      continue;
    // The test runs before the increment, so NRTLK stops at 50 and ROUTE is never indexed past it.
    if (st.NRTLK(line) == kMaxRouteLinks)
      refuse(st,
             {freeLine("ERROR: NUMBER OF LINKS USEd >50"),
              freeLine("       BUS LINE at fault is", line), freeLine("       CHECK DATA TYPE 8")});
    st.ROUTE(line, ++st.NRTLK(line)) = acceptLink(st, link);
  }
}

// BSCUM(line, p) is the time at which period p ends. Durations 900, 600 and 1200 give 900, 1500
// and 2700. Each sum is formed in double and stored as float.
void buildBusSchedules(EngineState &st) {
  if (st.NBUSL > kMaxBusLines)
    refuse(st, {freeLine("ERROR: number of bus lines >20")});
  for (int line = 1; line <= st.NBUSL; ++line) {
    checkBusLine(st, line);
    st.BSCUM(line, 1) = st.BSPDUR(line, 1);
    for (int p = 2; p <= st.NSCHED(line); ++p)
      st.BSCUM(line, p) = float(double(st.BSCUM(line, p - 1)) + st.BSPDUR(line, p));
  }
}

void cardType20(EngineState &st) {
  const int link = acceptKnownLink(st, st.IDATA(2));
  const int stop = st.IDATA(3);
  // A link whose packed geometry declares no bus stops takes no stop cards at all.
  if (pack::busStops(st.LGEO3(link)) == 0)
    refuse(st, {freeLine("ERROR: NO BUS STOPS on LINK=", link),
                freeLine("       DATA TYPE 20 is not needed")});
  if (stop > kMaxStops)
    refuse(st, {freeLine("ERROR:Number of bus stops > 4 on link=", link),
                freeLine("      DATA TYPE 20")});
  checkedValue(st, stop, 1, kMaxStops, "BUS STOP ID");
  const int berths = checkedValue(st, st.IDATA(4), 0, kMaxBerths, "BERTHS");
  const int position =
      roundInt(feetOfMetres(checkedValue(st, st.IDATA(6), 0, kMaxStopPosition, "STOP POSITION")));
  // The zone runs 46 ft per berth from the stop position, converted to feet. For example, a stop
  // at 328 ft with 2 berths ends at 328 + 92 = 420 ft, which must not pass the link length less 5
  // ft.
  const int zoneEnd = position + kBerthLength * berths;
  const int lastEnd = pack::linkLength(st.LGEO2(link)) - kStopClearance;
  if (zoneEnd > lastEnd)
    refuse(
        st, To::report,
        {freeLine("ERROR: DOWNSTREAM END OF BUS ZONE is INSIDE"),
         freeLine("         INTERSECTION, MOVE BUS STOP upstream"),
         freeLine("         by (in meters)", roundInt((zoneEnd - lastEnd) / double(kFeetPerMetre))),
         freeLine("  LINK is", link), freeLine("  BUS STOP ID on this link is ", stop),
         freeLine("  DATA TYPE 20")});
  // Berths, position in feet and whether the kind is 1 are packed into one word; BSKIND keeps the
  // kind as given.
  st.BSTOP(link, stop) = pack::packBusStop(berths, position, st.IDATA(5) == 1);
  st.BSKIND(link, stop) = st.IDATA(5);
}

void cardType21(EngineState &st) {
  const int link = acceptKnownLink(st, st.IDATA(2));
  const int stop = checkedValue(st, st.IDATA(3), 1, kMaxStops, "BUS STOP ID");
  // Seven fields, D4..D10, fill line[0..6]. line[7] stays 0, so the second word packs three lines
  // and a zero. Each ID may be 0..20.
  int line[8] = {};
  for (int k = 0; k < 7; ++k)
    line[k] = checkedValue(st, st.IDATA(k + 4), 0, kMaxBusLines, "BUS LINE ID");
  st.BSLIN1(link, stop) = pack::packServedLines(line[0], line[1], line[2], line[3]);
  st.BSLIN2(link, stop) = pack::packServedLines(line[4], line[5], line[6], line[7]);
}

} // namespace drovik
