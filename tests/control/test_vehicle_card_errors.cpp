// Every refusal of the discharge, turning, start-up, detector, grade and vehicle cards: the
// exact lines, where they go (console or kombout.txt) and the exit status.
#include "control/card_reader.h"
#include "support/engine_run.h"

#include <gtest/gtest.h>

namespace drovik {
namespace {

using testing::runDeck;
using Lines = std::vector<std::string>;
using Card = std::array<int, kCardFields>;

// Console lines that open the run of every deckWith deck; each case's console lines are appended
// after them, so changing the three fixed cards of deckWith changes this list for every case.
const Lines kRunStart = {"  metric unit is used", "  input file will not be printed out",
                         " ****CASE=           1"};

// Joins two line lists; a is taken by value, so kRunStart and the shared type-24 lists stay
// unchanged when a case appends its own lines.
Lines operator+(Lines a, const Lines &b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// A one-run metric deck holding `cards` between the run-control cards and the end card.
std::string deckWith(const std::vector<Card> &cards) {
  // The three fixed lines are the run-control cards whose console output is kRunStart, so every
  // case runs as case 1 in metric units and only the case's own cards differ.
  std::string deck = "   1    2    0    1    1\n   2   60\n   3    0 1000 2000\n";
  // echoLine turns each card into its text line; a brace list such as {24, 1, 999} leaves the
  // remaining fields zero, since std::array aggregate initialisation zero-fills them.
  for (const Card &c : cards)
    deck += echoLine(c) + "\n";
  // The end card 99 closes the one run the deck holds.
  return deck + "  99\n";
}

// One refused deck; its name becomes the test name, so it must be unique within its instantiation
// and hold only letters and digits.
struct ErrorCase {
  const char *name;
  std::vector<Card> cards;
  Lines console; // after the lines of the run start
  Lines report;  // after the blank line of the run start
};

// googletest finds this overload by argument lookup and prints just the case name when an
// expectation fails, instead of the raw bytes of the struct.
void PrintTo(const ErrorCase &c, std::ostream *os) { *os << c.name; }

class VehicleCardError : public ::testing::TestWithParam<ErrorCase> {};

// Both line lists are compared whole, so a missing, extra or reworded line fails; the report must
// hold a line of one space and then only the case's report lines.
TEST_P(VehicleCardError, WritesItsLinesAndStopsWithStatus1) {
  const ErrorCase &c = GetParam();
  auto run = runDeck(deckWith(c.cards));
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.console, kRunStart + c.console);
  EXPECT_EQ(run.report, Lines{" "} + c.report);
}

// Gives each test a name such as
// Type24/VehicleCardError.WritesItsLinesAndStopsWithStatus1/ThroughBelow1000.
std::string name(const ::testing::TestParamInfo<ErrorCase> &info) { return info.param.name; }

// Report lines shared by the type-24 cases: through-car refusals add the 40 s line, turning-car
// refusals the 20 s line, and a rate under 1000 adds both kType24Low lines; letter case is
// compared exactly.
const Lines kType24Through = {"        during first 40 s of green"};
const Lines kType24Turn = {"        during first 20 s of green"};
const Lines kType24Low = {"        cannot be less than 1000 pcphg", "        DATA TYPE 24"};

// Type 24 cards: link, then through, left-turn and right-turn discharge rates in pcphg and a
// motorcycle field. A through rate must lie in 1000..2000 and exceed 1115, left in 1000..2000,
// right in 1000..1800; each case leaves the other rates at zero and expects only its one refusal.
// For {24, 1, 999} the console gets the through-rate error and the report the 40 s line and both
// kType24Low lines.
INSTANTIATE_TEST_SUITE_P(
    Type24, VehicleCardError,
    ::testing::Values(
        ErrorCase{"ThroughBelow1000",
                  {{24, 1, 999}},
                  {" ERROR: Straight-through car discharge rate"},
                  kType24Through + kType24Low},
        ErrorCase{"ThroughWithoutStart",
                  {{24, 1, 1115}},
                  {" ERROR: Straight-through car discharge rate"},
                  {"        gives through cars no acceleration:        1115",
                   "        must be greater than 1115 pcphg", "        DATA TYPE 24"}},
        ErrorCase{"ThroughAbove2000",
                  {{24, 1, 2001}},
                  {" ERROR: straight-through car discharge rate"},
                  kType24Through +
                      Lines{"        cannot be Greater than 2000 pcphg", "        DATA TYPE 24"}},
        ErrorCase{"LeftBelow1000",
                  {{24, 1, 0, 999}},
                  {" ERROR: left-turn car discharge rate"},
                  kType24Turn + kType24Low},
        ErrorCase{"LeftAbove2000",
                  {{24, 1, 0, 2001}},
                  {" ERROR: left-turn car discharge rate"},
                  kType24Turn +
                      Lines{"        cannot be greater than 2000 pcphg", "        DATA TYPE 24"}},
        ErrorCase{"RightBelow1000",
                  {{24, 1, 0, 0, 999}},
                  {" ERROR: right-turn car discharge rate"},
                  kType24Turn + kType24Low},
        ErrorCase{"RightAbove1800",
                  {{24, 1, 0, 0, 1801}},
                  {" ERROR: right-turn car discharge rate"},
                  kType24Turn +
                      Lines{"        cannot be greater than 1800 pcphg", "        DATA TYPE 24"}},
        ErrorCase{"MotorcyclePce",
                  {{24, 1, 0, 0, 0, 3}},
                  {" ERROR: PCE of motorcycles is < 0.2 (too low)", "        or > 0.4 (too high)"},
                  {}},
        ErrorCase{"Link201",
                  {{24, 201, 1800}},
                  {" ERROR: LINK ID OUT OF RANGE 1-200",
                   "        DATA TYPE=          24  VALUE=         201"},
                  {}}),
    name);

// The deck has no lane cards, so {25, 1, 0, 100} is refused for turn type 2 having no lane; {25,
// 1} sums to 0, not 100; a -1 in the tenth field is out of 0..100; a type 26 share of 1000 exceeds
// 999.
INSTANTIATE_TEST_SUITE_P(
    Type25And26, VehicleCardError,
    ::testing::Values(
        ErrorCase{"TurnWithoutLane",
                  {{25, 1, 0, 100}},
                  {" ERROR: No LANES for TURN TYPE=           2", "        on link=           1",
                   "        REVISE TYPE 18 or 25 data"},
                  {}},
        ErrorCase{"SumNot100",
                  {{25, 1}},
                  {" ERROR: SUM OF TURNING PROPORTIONS NOT EQUAL",
                   "          TO 100% in TYPE 25 data", "           LINK=           1"},
                  {}},
        ErrorCase{"NegativePercentage",
                  {{25, 1, 0, 0, 0, 0, 0, 0, 0, -1}},
                  {" ERROR: TURNING PERCENTAGE OUT OF RANGE 0-100",
                   "        DATA TYPE=          25  VALUE=          -1"},
                  {}},
        ErrorCase{"ShareAbove999",
                  {{26, 1, 0, 1000}},
                  {" ERROR: SHARE VALUE OUT OF RANGE 0-999",
                   "        DATA TYPE=          26  VALUE=        1000"},
                  {}}),
    name);

// Start-up and type-28 values must lie in 0..99999. A type 29 card holds groups of detector type,
// length and location after the link: in SecondDetectorWithoutFirst the first group is all zero
// and a type-2 detector follows, giving two refusals in one run. Types run 0..9 and locations
// 0..3048 m, so 12 and 3049 are refused.
INSTANTIATE_TEST_SUITE_P(
    Types27To29, VehicleCardError,
    ::testing::Values(ErrorCase{"NegativeStartUp",
                                {{27, 1, -5, 0, 30}},
                                {" ERROR: START-UP VALUE (0.1 s) OUT OF RANGE 0-99999",
                                 "        DATA TYPE=          27  VALUE=          -5"},
                                {}},
                      ErrorCase{"NegativeType28Value",
                                {{28, 1, 40, -45}},
                                {" ERROR: TYPE 28 VALUE (0.1) OUT OF RANGE 0-99999",
                                 "        DATA TYPE=          28  VALUE=         -45"},
                                {}},
                      ErrorCase{"SecondDetectorWithoutFirst",
                                {{29, 1, 0, 0, 0, 2, 100, 10}},
                                {" ERROR: DETECTOR TYPE NOT SPECIFIED",
                                 "        Detector ID:           1",
                                 "        DATA TYPE 28 for LINK=           1",
                                 " ERROR: TYPE 28 DATA missing or incomplete for",
                                 "        LINK=           1", "        DETECTOR ID=           1"},
                                {}},
                      ErrorCase{"DetectorTypeAbove9",
                                {{29, 1, 12, 100, 10}},
                                {" ERROR: DETECTOR TYPE OUT OF RANGE 0-9",
                                 "        DATA TYPE=          29  VALUE=          12"},
                                {}},
                      ErrorCase{"DetectorTooFar",
                                {{29, 1, 2, 100, 3049}},
                                {" ERROR: DETECTOR LOCATION (m) OUT OF RANGE 0-3048",
                                 "        DATA TYPE=          29  VALUE=        3049"},
                                {}}),
    name);

// Seven identical grade cards for link 1 with start and end at 0; each passes the position checks
// on a link of length 0, and seven grades exceed six per link.
const std::vector<Card> kSevenGrades(7, Card{30, 1, 10, 0, 0});

// Type 30 cards: link, grade, start and end in metres. With no type 17 card the link length is
// 0.00, so a start of 1 or an end of 5 lies beyond the link. {30, 1, 10, 50, 40} expects only the
// start-after-end refusal, not a beyond-link one.
INSTANTIATE_TEST_SUITE_P(
    Type30, VehicleCardError,
    ::testing::Values(
        ErrorCase{"StartAfterEnd",
                  {{30, 1, 10, 50, 40}},
                  {" ERROR:START of grade is downstream of end point",
                   "       for LINK=           1", "       INPUT data are:          50          40",
                   "       CHECK TYPE 30 data"},
                  {}},
        ErrorCase{"StartBeyondLink",
                  {{30, 1, 10, 1, 5}},
                  {" ERROR: START OF GRADE is downstream of link", "        LINK ID is           1",
                   "        INPUT is           1",
                   "        LINK LENGTH in m (TYPE 17 data) is        0.00",
                   "        REVISE TYPE 30 data"},
                  {}},
        ErrorCase{"EndBeyondLink",
                  {{30, 1, 10, 0, 5}},
                  {" ERROR: END OF GRADE is downstream of link", "        LINK ID is           1",
                   "        INPUT is           5",
                   "        LINK LENGTH (TYPE 17 data) is        0.00",
                   "        REVISE TYPE 30 data"},
                  {}},
        ErrorCase{"StartBeforeLink",
                  {{30, 1, 10, -1, 0}},
                  {" ERROR: START OF GRADE is upstream of link", "        LINK ID is           1",
                   "        INPUT is          -1", "        REVISE TYPE 30 data"},
                  {}},
        ErrorCase{"SevenGrades",
                  kSevenGrades,
                  {" ERROR: NUMBER OF GRADES > 6 on LINK=           1"},
                  {"        REVISE TYPE 30 Data"}}),
    name);

// Type 33 cards: heavy-vehicle weight in kg, power, then motorcycle, truck and bus PCE in tenths,
// so 1 and 9 stand for 0.1 and 0.9 against 0.2..0.8, and 13 and 29 for 1.3 and 2.9 against
// 1.4..2.8; weight and power must lie in 1..99999.
INSTANTIATE_TEST_SUITE_P(
    Type33, VehicleCardError,
    ::testing::Values(ErrorCase{"MotorcyclePceBelow02",
                                {{33, 20000, 150, 1}},
                                {" ERROR: PCE of motorcycle < 0.2", "        Check Type 33 data"},
                                {}},
                      ErrorCase{"MotorcyclePceAbove08",
                                {{33, 20000, 150, 9}},
                                {" ERROR: PCE of motorcycle > 0.8", "        CHECK TYPE 33 data"},
                                {}},
                      ErrorCase{"TruckPceBelow14",
                                {{33, 20000, 150, 0, 13}},
                                {" ERROR: PCE of trucks < 1.4", "        CHECK TYPE 33 data"},
                                {}},
                      ErrorCase{"TruckPceAbove28",
                                {{33, 20000, 150, 0, 29}},
                                {" ERROR: PCE of trucks > 2.8", "        CHECK TYPE 33 data"},
                                {}},
                      ErrorCase{"BusPceBelow14",
                                {{33, 20000, 150, 0, 0, 13}},
                                {" ERROR: PCE of buses < 1.4", "        CHECK TYPE 33 data"},
                                {}},
                      ErrorCase{"BusPceAbove28",
                                {{33, 20000, 150, 0, 0, 29}},
                                {" ERROR: PCE of buses > 2.8", "        CHECK TYPE 33 data"},
                                {}},
                      ErrorCase{"NoWeight",
                                {{33, 0, 150}},
                                {" ERROR: WEIGHT OF HEAVY VEHICLE (kg) OUT OF RANGE 1-99999",
                                 "        DATA TYPE=          33  VALUE=           0"},
                                {}},
                      ErrorCase{"NoPower",
                                {{33, 20000, 0}},
                                {" ERROR: POWER OF HEAVY VEHICLE OUT OF RANGE 1-99999",
                                 "        DATA TYPE=          33  VALUE=           0"},
                                {}}),
    name);

// Type 34 waiting-area indexes run 1..5 and type 22 bus stops 1..4, so 0 and 5 are refused; both
// write only the blank report line.
INSTANTIATE_TEST_SUITE_P(
    Types34And22, VehicleCardError,
    ::testing::Values(ErrorCase{"WaitingAreaZero",
                                {{34, 1, 0, 10, 10}},
                                {" ERROR: WAITING AREA INDEX OUT OF RANGE 1-5",
                                 "        DATA TYPE=          34  VALUE=           0"},
                                {}},
                      ErrorCase{"BusStop5",
                                {{22, 1, 5, 20}},
                                {" ERROR: BUS STOP OUT OF RANGE 1-4",
                                 "        DATA TYPE=          22  VALUE=           5"},
                                {}}),
    name);

} // namespace
} // namespace drovik
