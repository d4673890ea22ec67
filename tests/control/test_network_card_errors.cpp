// Every refusal of the network, link, lane, bus, chain, signal and demand cards, each made by a
// change of one or a few cards of the sample deck: the exact lines, where they go (console or
// kombout.txt) and the exit status.
#include "support/sample_deck.h"

#include <gtest/gtest.h>

namespace drovik {
namespace {

using testing::card;
using testing::Edit;
using testing::Lines;
using testing::operator+;

// A free-format line: one blank, the text, then each integer right-aligned in 12 columns.
std::string fl(const std::string &text, std::initializer_list<long long> values = {}) {
  // Every line starts with one blank before the text, so fl("ERROR: X") gives " ERROR: X", and a
  // text that already begins with blanks, as "       DATA TYPE=", gains one more.
  std::string line = " " + text;
  // Each value gets its own 12-column field, in the order given; with no values the line is just
  // the blank and the text.
  for (long long v : values) {
    std::string digits = std::to_string(v);
    // Right-aligns the value in 12 columns: fl("NODE=", {50}) is " NODE=" followed by ten blanks
    // and "50", and a negative value such as -400 counts its minus sign among the digits, leaving
    // eight blanks.
    line += std::string(12 - digits.size(), ' ') + digits;
  }
  // The line has no trailing blanks, so the expected lines must match the program's output to the
  // last character.
  return line;
}

// The two lines of a value outside its range.
Lines outOfRange(const std::string &what, int lo, int hi, int type, int value) {
  // The second line joins two fields on one line: fl("", {value}) starts with the blank every fl
  // line has, and substr(1) drops it so the value's 12 columns follow "  VALUE=" directly. For
  // outOfRange("WIDTH", 0, 99999, 23, -1) the lines are " ERROR: WIDTH OUT OF RANGE 0-99999" and "
  // DATA TYPE=" with "23" and "-1" each right-aligned in 12 columns after it.
  return {fl("ERROR: " + what + " OUT OF RANGE " + std::to_string(lo) + "-" + std::to_string(hi)),
          fl("       DATA TYPE=", {type}).append("  VALUE=") + fl("", {value}).substr(1)};
}

// The lines every run of the edited deck writes to the console before any refusal, so each case
// lists only the lines that follow them; the CASE line uses the same 12-column layout as fl but is
// written out whole.
const Lines kRunStart = {"  metric unit is used", "  input file will not be printed out",
                         " ****CASE=           1"};

// One refusal: the name that labels the test, the card edits that make the sample deck fail, and
// the exact lines expected on the console and in the report.
struct ErrorCase {
  const char *name;
  std::vector<Edit> edits;
  Lines console;  // after the run-start lines
  // Defaults to empty because most refusals add nothing to the report; cases such as
  // LinkFromANodeThatIsNoLeg or Chain5 give an empty console list and put all their lines here
  // instead.
  Lines report{}; // after the run's blank line
};

// GoogleTest calls this to print a parameter in failure messages, so a failing case shows its name
// and not the raw bytes of its vectors.
void PrintTo(const ErrorCase &c, std::ostream *os) { *os << c.name; }

// The test needs no fixture state: each case builds its own deck text and runs it from the start,
// so no case depends on another.
class CardError : public ::testing::TestWithParam<ErrorCase> {};

// Each case is checked three ways, and all three must hold: the exit status, the whole console and
// the whole report, compared line by line for equality, so an extra or a missing line fails the
// case as surely as a wrong one.
TEST_P(CardError, WritesItsLinesAndStopsWithStatus1) {
  const ErrorCase &c = GetParam();
  // The sample deck is taken fresh, the case's edits are applied to it, the result is turned back
  // into deck text and that text is run; only the edits differ from the deck that runs through
  // without a refusal.
  auto run = testing::runDeck(testing::text(testing::edited(testing::sampleDeck(), c.edits)));
  // Every refusal listed here, whether its lines go to the console or to the report, ends the run
  // with status 1.
  EXPECT_EQ(run.status, 1);
  // The console must hold the three run-start lines and then exactly the case's lines; an empty
  // case list therefore asserts that nothing at all follows the run-start lines.
  EXPECT_EQ(run.console, kRunStart + c.console);
  // The report always opens with a single blank line, which is the only line it holds when the
  // case's report list is empty.
  EXPECT_EQ(run.report, Lines{" "} + c.report);
}

// The case name becomes the GoogleTest parameter name, so names must be unique within each suite
// and use only letters, digits and underscores.
std::string caseName(const ::testing::TestParamInfo<ErrorCase> &info) { return info.param.name; }

// The key picks the card of the sample deck to change by data type and ID (and a third number
// where one type has several cards per ID), and the fields become the card that replaces it.
Edit replace(std::vector<int> key, std::initializer_list<int> fields) {
  return {Edit::replace, std::move(key), card(fields)};
}
// The new card goes in front of the keyed card, so its position relative to the rest of the deck
// is fixed by that card.
Edit before(std::vector<int> key, std::initializer_list<int> fields) {
  return {Edit::before, std::move(key), card(fields)};
}
// The new card goes behind the keyed card; several cases add many cards after one key this way.
Edit after(std::vector<int> key, std::initializer_list<int> fields) {
  return {Edit::after, std::move(key), card(fields)};
}
// Drops the keyed card and adds none, hence the empty card text.
Edit remove(std::vector<int> key) { return {Edit::remove, std::move(key), ""}; }

// Cards of the sample deck by data type and D2 (and D3 where one type has several per ID).
const std::vector<int> kLink1{4, 1}, kLink8{4, 8}, kType5Link1{5, 1}, kLine1{6, 1};
// kFirst15 is the type 15 card of link 1; the AfterTheNetworkBuild cases insert behind it so that
// their cards come after the first type 15 card, and PhaseMovementBeforeTheNetworkBuild inserts a
// type 53 card in front of it.
const std::vector<int> kSchedule{7, 1}, kRoute{8, 1}, kFirst15{15, 1};

// Type 4 and type 5 cards. Link 0 and link 201 give the same two lines, and a negative upstream
// node gives the same line as node 0. The cases show the fifth field of a type 4 card marking an
// express link and the sixth a base link: making both link 1 and a new link 9 express between
// nodes 50 and 1 is refused. FiveReceivingNodes has five non-zero receiving nodes, while
// ReceivingNodeRepeated passes this check with four non-zero ones among six fields.
INSTANTIATE_TEST_SUITE_P(
    Links, CardError,
    ::testing::Values(
        ErrorCase{"Type4LinkAbove200",
                  {replace(kLink8, {4, 201, 1, 53, 0, 1})},
                  {fl("ERROR: LINK ID =0 or > ", {200}), fl("        TYPE 4 DATA")}},
        ErrorCase{"Type4LinkZero",
                  {after(kLink8, {4, 0, 1, 53})},
                  {fl("ERROR: LINK ID =0 or > ", {200}), fl("        TYPE 4 DATA")}},
        ErrorCase{"Type4Twice",
                  {after(kLink8, {4, 8, 1, 53})},
                  {fl("ERROR: TYPE 4 data have already been read"), fl("       for link=", {8})}},
        ErrorCase{"UpstreamNodeZero",
                  {replace(kLink8, {4, 8, 0, 53, 0, 1})},
                  {fl("ERROR: UPSTREAM NODE ID=0"), fl("       DATA TYPE 4")}},
        ErrorCase{"UpstreamNodeNegative",
                  {replace(kLink8, {4, 8, -3, 53, 0, 1})},
                  {fl("ERROR: UPSTREAM NODE ID=0"), fl("       DATA TYPE 4")}},
        ErrorCase{"UpstreamNodeAbove100",
                  {replace(kLink8, {4, 8, 101, 53, 0, 1})},
                  {fl("ERROR: UPSTREAM NODE ID>", {100}), fl("       DATA TYPE 4")}},
        ErrorCase{"DownstreamNodeZero",
                  {replace(kLink8, {4, 8, 1, 0, 0, 1})},
                  {fl("ERROR: DOWNSTREAM NODE ID=0"), fl("       DATA TYPE 4")}},
        ErrorCase{"DownstreamNodeAbove100",
                  {replace(kLink8, {4, 8, 1, 101, 0, 1})},
                  {fl("ERROR: DOWNSTREAM NODE ID>", {100}), fl("       DATA TYPE 4")}},
        ErrorCase{"TwoExpressLinksBetweenTwoNodes",
                  {replace(kLink1, {4, 1, 50, 1, 1, 1}), after(kLink8, {4, 9, 50, 1, 1})},
                  {fl("ERROR:NUMBER OF entry EXPRESS links>1"),
                   fl("      for the LINK between the following"), fl("      Nodes:", {50, 1}),
                   fl("      CHECK TYPE 4 data")}},
        ErrorCase{"SecondBaseLink",
                  {after(kLink8, {4, 9, 50, 1, 0, 1})},
                  {fl("ERROR: BASE LINK already declared for"), fl("       node:", {1})}},
        ErrorCase{
            "TenLinksIntoANode",
            {after(kLink8, {4, 9, 50, 1}), after(kLink8, {4, 10, 50, 1}),
             after(kLink8, {4, 11, 50, 1}), after(kLink8, {4, 12, 50, 1}),
             after(kLink8, {4, 13, 50, 1}), after(kLink8, {4, 14, 50, 1})},
            {fl("ERROR: MORE THAN 9 LINKS ENTER NODE=", {1}), fl("       CHECK TYPE 4 data")}},
        ErrorCase{"Type4AfterTheNetworkBuild",
                  {after(kFirst15, {4, 9, 1, 53})},
                  {fl("ERROR: TYPE 4 data after the first TYPE 15 data"),
                   fl("       TYPES 4 TO 8 MUST PRECEDE TYPE 15")}},
        ErrorCase{"Type5LinkAbove200",
                  {replace(kType5Link1, {5, 201, 0, 51})},
                  {fl("ERROR: LINK ID =0 or > ", {200}), fl("        TYPE 5 DATA")}},
        ErrorCase{"Type5Twice",
                  {after(kType5Link1, {5, 1, 0, 51})},
                  {fl("ERROR: TYPE 5 data have already been read"), fl("       for link=", {1})}},
        ErrorCase{"FiveReceivingNodes",
                  {replace(kType5Link1, {5, 1, 51, 51, 52, 52, 53})},
                  {fl("ERROR:THERE ARE MORE THAN 4 downstream nodes"), fl("      for Link=", {1})}},
        ErrorCase{"ReceivingNodeAbove100",
                  {replace(kType5Link1, {5, 1, 0, 101})},
                  outOfRange("RECEIVING NODE", 0, 100, 5, 101)},
        ErrorCase{"Type5AfterTheNetworkBuild",
                  {after(kFirst15, {5, 1, 0, 51})},
                  {fl("ERROR: TYPE 5 data after the first TYPE 15 data"),
                   fl("       TYPES 4 TO 8 MUST PRECEDE TYPE 15")}}),
    caseName);

// Checks made once the cards are read, on the network as a whole. Renumbering link 8 as 9 leaves
// IDs 1 to 7 and 9, so the run expects 8 links and reports 8 missing. Moving both cards that leave
// node 50 to node 54 removes node 50; a link into node 55 leaves 54 missing; a link out of node 3
// leaves internal node 2 missing. Each of types 15, 17 and 23 is checked on its own, and its line
// names the type that is absent.
INSTANTIATE_TEST_SUITE_P(
    NetworkBuild, CardError,
    ::testing::Values(
        ErrorCase{"GapInLinkIds",
                  {replace(kLink8, {4, 9, 1, 53, 0, 1})},
                  {fl("ERROR: LINK IDs MUST BE NUMBERED 1 TO", {8}),
                   fl("       LINK ID MISSING=", {8}), fl("       CHECK TYPE 4 data")}},
        ErrorCase{"NoSourceNode50",
                  {replace(kLink1, {4, 1, 54, 1, 0, 1}), replace({4, 5}, {4, 5, 1, 54, 0, 1})},
                  {fl("ERROR: the first SOUCE NODE must be:", {50}),
                   fl("       THIS NODE DOES NOT EXIST")}},
        ErrorCase{"GapInSourceNodes",
                  {after(kLink8, {4, 9, 1, 55, 0, 1})},
                  {fl("ERROR: the following source node is missing:"),
                   fl("                     ", {54})}},
        ErrorCase{"GapInInternalNodes",
                  {after(kLink8, {4, 9, 3, 50})},
                  {fl("ERROR: the following Internal node is"), fl("       missing", {2})}},
        ErrorCase{
            "NodeWithoutBaseLink",
            {after(kLink8, {4, 9, 1, 54})},
            {fl("ERROR: BASE LINK NOT DECLARED OR NODE=", {54}), fl("       CHECK DATA TYPE 4 ")}},
        ErrorCase{"LinkFromANodeThatIsNoLeg",
                  {after(kLink8, {4, 9, 51, 50})},
                  {},
                  {fl("  ERROR:THERE IS NO LEG ASSOCIATION FOR LINK=", {9}),
                   fl("  ONE LINK MUST BE DECLARED AS BASE LINK for"),
                   fl("  each node in data type 4"),
                   fl("  Also check receiving nodes for Type 5 data")}},
        ErrorCase{
            "LinkToANodeThatIsNoLeg",
            {after(kLink8, {4, 9, 1, 54, 0, 1})},
            {fl("ERROR: CANNOT ASSIGN An exit LEG TO Link=", {9}), fl("        FROM NODE=", {1})}},
        ErrorCase{"LinkWithoutType15",
                  {remove({15, 8})},
                  {fl("ERROR: TYPE 15 data missing for link=", {8}),
                   fl("       EVERY LINK NEEDS TYPE 15, 17 AND 23 data")}},
        ErrorCase{"LinkWithoutType17",
                  {remove({17, 6})},
                  {fl("ERROR: TYPE 17 data missing for link=", {6}),
                   fl("       EVERY LINK NEEDS TYPE 15, 17 AND 23 data")}},
        ErrorCase{"LinkWithoutType23",
                  {remove({23, 5})},
                  {fl("ERROR: TYPE 23 data missing for link=", {5}),
                   fl("       EVERY LINK NEEDS TYPE 15, 17 AND 23 data")}},
        ErrorCase{"BusLineIdsWithAGap",
                  {replace(kLine1, {6, 2, 50})},
                  {fl("ERROR: BUS LINES MUST BE NUMBERED 1 TO", {1}),
                   fl("       BUS LINE MISSING=", {1}), fl("       CHECK DATA TYPE 6")}},
        ErrorCase{"BusLineWithoutRoute",
                  {remove(kRoute)},
                  {fl("ERROR: NO ROUTE for bus line=", {1}), fl("       CHECK DATA TYPE 8")}},
        ErrorCase{"RouteLinkWithoutType4",
                  {replace(kRoute, {8, 1, 1, 9})},
                  {fl("ERROR: NO TYPE 4 data for ROUTE LINK=", {9}),
                   fl("       BUS LINE at fault is", {1}), fl("       CHECK DATA TYPE 8")}}),
    caseName);

// A lane movement that leads nowhere: refused at the end card, before any vehicle is sent to
// receiving link 0.
Lines noReceivingLink(int link, int lane, int movement) {
  // The middle line holds three values, each right-aligned in 12 columns: the link after "
  // LINK=", then the lane and the movement, each after two blanks and its label;
  // noReceivingLink(1, 3, 2) names link 1, lane 3 and movement 2.
  return {fl("ERROR: NO RECEIVING LINK FOR A LANE MOVEMENT"),
          fl("       LINK=", {link}) + "  LANE=" + fl("", {lane}).substr(1) +
              "  MOVEMENT=" + fl("", {movement}).substr(1),
          fl("       CHECK TYPE 4, 5 & 18 data")};
}

// Each case changes a type 5 or type 18 card so that one lane movement has no receiving link, and
// the lines name the link, lane and movement concerned; the motorcycle case uses lane 7 of link 1.
INSTANTIATE_TEST_SUITE_P(LaneMovements, CardError,
                         ::testing::Values(
                             // Two legs to node 51: the left turn's leg has no link leaving on it.
                             ErrorCase{"ReceivingNodeRepeated",
                                       {replace({5, 1}, {5, 1, 51, 51, 0, 52, 0, 53})},
                                       noReceivingLink(1, 3, 2)},
                             ErrorCase{"MovementWithoutReceivingNode",
                                       {replace({18, 2, 2}, {18, 2, 2, 4, 1})},
                                       noReceivingLink(2, 2, 1)},
                             ErrorCase{"MotorcycleLaneMovementWithoutReceivingNode",
                                       {replace({18, 1, 7}, {18, 1, 7, 2, 4, 6, 7})},
                                       noReceivingLink(1, 7, 7)}),
                         caseName);

// A turn variant into a leg with one leaving link, on a link whose motorcycle lane keeps the
// movements drawn for it up to the stop line: refused at the end card.
Lines noReceivingLinkForVariant(int link, int movement) {
  // The same layout as noReceivingLink without the lane: the link, then the movement in 12 columns
  // after "  MOVEMENT=".
  return {fl("ERROR: NO RECEIVING LINK FOR A TURN VARIANT"),
          fl("       LINK=", {link}) + "  MOVEMENT=" + fl("", {movement}).substr(1),
          fl("       CHECK TYPE 4, 5 & 26 data")};
}

// Each case adds a type 26 card for link 1 behind the card of link 3. In the last case the type 19
// card of link 1 is cut short, so its motorcycle lane flag, the sixth field in
// MotorcycleLaneFlag10, reads 0, and the type 23 card gives lane 7 a width of 10 (the lane widths
// here count tenths of a metre: 35 is a 3.5 m lane); the same refusal follows as with the flag.
INSTANTIATE_TEST_SUITE_P(
    TurnVariants, CardError,
    ::testing::Values(
        // 1 % of the through vehicles of link 1 take the variant 12.
        ErrorCase{"ThroughVariantIntoOneLeavingLink",
                  {after({26, 3}, {26, 1, 0, 0, 0, 1})},
                  noReceivingLinkForVariant(1, 12)},
        ErrorCase{"LeftVariantIntoOneLeavingLink",
                  {after({26, 3}, {26, 1, 0, 5})},
                  noReceivingLinkForVariant(1, 10)},
        // A motorcycle lane by its width alone: motorcycles ride a lane 7 of 1 m.
        ErrorCase{"VariantOnALaneSevenWideEnough",
                  {replace({19, 1}, {19, 1, 1}), replace({23, 1}, {23, 1, 35, 0, 0, 0, 10}),
                   after({26, 3}, {26, 1, 0, 0, 0, 1})},
                  noReceivingLinkForVariant(1, 12)}),
    caseName);

// Widths on type 23 cards count tenths of a metre, so 60 is a 6 m lane and 42 a 4.2 m parking
// space. SevenLanesOnType15 gives link 1 five lanes and two left-bay lanes;
// SevenLanesWithTheRightBay gives link 2 six lanes and no left-bay lane, the seventh coming from
// its right bay. RightBayNot20mLongerThanPocket sets a 29 m bay against a 10 m pocket, one short
// of the 30 m needed. Lane 8 and link lengths over 30457 m have their own lines, while lane 0 and
// length 0 fall outside the printed ranges 1-7 and 1-99999.
INSTANTIATE_TEST_SUITE_P(
    LinkCards, CardError,
    ::testing::Values(
        ErrorCase{"Type15LinkAbove200",
                  {replace({15, 8}, {15, 201, 0, 2, 0, 50})},
                  outOfRange("LINK ID", 1, 200, 15, 201)},
        ErrorCase{"Type15LinkWithoutType4",
                  {replace({15, 8}, {15, 9, 0, 2, 0, 50})},
                  {fl("ERROR: TYPE 4 data missing for link=", {9}), fl("       DATA TYPE=", {15})}},
        ErrorCase{"Type15Twice",
                  {after({15, 8}, {15, 8, 0, 2, 0, 50})},
                  {fl("ERROR: TYPE 15 data have already been read"), fl("       for LINK=", {8})}},
        ErrorCase{"UnsignalizedApproach",
                  {replace(kFirst15, {15, 1, 2, 2, 1, 50})},
                  {fl("ERROR: CONTROL TYPE MUST BE 1 (signal)"), fl("       CHECK TYPE 15 Data")}},
        ErrorCase{"ControlTypeOutOfRange",
                  {replace({15, 8}, {15, 8, 10, 2, 0, 50})},
                  outOfRange("CONTROL TYPE", 0, 9, 15, 10)},
        ErrorCase{"NoLanes",
                  {replace({15, 8}, {15, 8, 0, 0, 0, 50})},
                  {fl("ERROR: No lanes for Link=", {8}), fl("       CHECK DATA TYPE 15")}},
        ErrorCase{"NegativeLeftBayLanes",
                  {replace({15, 8}, {15, 8, 0, 2, -1, 50})},
                  outOfRange("LEFT-BAY LANES", 0, 6, 15, -1)},
        ErrorCase{"SevenLanesOnType15",
                  {replace(kFirst15, {15, 1, 1, 5, 2, 50})},
                  {fl("ERROR: NUMBER OF LANES EXCEEDS 6 on   LINK=", {1}),
                   fl("       CHECK TYPE 15 & 17 data")}},
        ErrorCase{
            "NoFreeFlowSpeed",
            {replace({15, 8}, {15, 8, 0, 2, 0, 0})},
            {fl("ERROR: FREE FLOW SPEED <=0 on link=", {8}), fl("       CHECK TYPE 15 Data")}},
        ErrorCase{"Type16LinkWithoutType4",
                  {replace({16, 2}, {16, 9, 1})},
                  {fl("ERROR: TYPE 4 data missing for link=", {9}), fl("       DATA TYPE=", {16})}},
        ErrorCase{"Type17Twice",
                  {after({17, 8}, {17, 8, 200})},
                  {fl("ERROR: TYPE 17 data have already been read"), fl("       for LINK=", {8})}},
        ErrorCase{"RightBayNot20mLongerThanPocket",
                  {replace({17, 2}, {17, 2, 250, 29, 0, 10})},
                  {fl("RIGHT-Side Bay should be at least 20 m longer"),
                   fl("than divided right-side turning lane"),
                   fl("Revise Type 17 data for link=", {2})}},
        ErrorCase{"LinkLongerThan30457m",
                  {replace({17, 5}, {17, 5, 30458})},
                  {fl("ERROR: Length > 30457 m,Link=", {5}),
                   fl("       Shorten link length(Type 17 data)")}},
        ErrorCase{"LinkLengthZero",
                  {replace({17, 5}, {17, 5, 0})},
                  outOfRange("LINK LENGTH", 1, 99999, 17, 0)},
        ErrorCase{"NegativePocket",
                  {replace({17, 5}, {17, 5, 200, 0, 0, -1})},
                  outOfRange("POCKET LENGTH", 0, 99999, 17, -1)},
        ErrorCase{"LeftBayLanesWithoutLength",
                  {replace({17, 1}, {17, 1, 300})},
                  {fl("ERROR: LEFT BAY HAS LANES, BUT LENGTH =0"), fl("       LINK=", {1}),
                   fl("       CHECK TYPE 16 & 17 data")}},
        ErrorCase{"LeftBayLengthWithoutLanes",
                  {replace({17, 3}, {17, 3, 300, 0, 40})},
                  {fl("ERROR: LEFT BAY HAS NO LANES, BUT LENGTH > 0"), fl("       LINK=", {3}),
                   fl("       CHECK TYPE 16 & 17 data")}},
        ErrorCase{"RightBayOver900m",
                  {replace({17, 2}, {17, 2, 1000, 915})},
                  {fl("ERROR: RIGHT-TURN BAY LENGTH > 900M")}},
        ErrorCase{"LeftBayOver800m",
                  {replace({17, 1}, {17, 1, 1000, 0, 801})},
                  {fl("ERROR: LEFT-TURN BAY LENGTH >800m"), fl("       CHECK TYPE 17 data")}},
        ErrorCase{"PocketOver70m",
                  {replace({17, 2}, {17, 2, 250, 100, 0, 71})},
                  {fl("ERROR: DIVIDED RIGHT-TURN POCKET > 70m"), fl("       CHECK TYPE 17 data")}},
        ErrorCase{"BayLongerThanLink",
                  {replace({17, 2}, {17, 2, 30, 40})},
                  {fl("ERROR: BAY LONGER THAN LINK=", {2}), fl("       CHECK TYPE 17 data")}},
        ErrorCase{"SevenLanesWithTheRightBay",
                  {replace({15, 2}, {15, 2, 1, 6, 0, 50})},
                  {fl("ERROR: NUMBER OF LANES EXCEEDS 6 on   LINK=", {2}),
                   fl("       CHECK TYPE 15 & 17 data")}},
        ErrorCase{"Lane8",
                  {replace({18, 1, 1}, {18, 1, 8, 4})},
                  {fl("ERROR: ID of a lane cannot exceed 7 on link=", {1}),
                   fl("       CHECK type 18 data")}},
        ErrorCase{
            "Lane0", {replace({18, 1, 1}, {18, 1, 0, 4})}, outOfRange("LANE ID", 1, 7, 18, 0)},
        ErrorCase{"MovementCode16",
                  {replace({18, 1, 1}, {18, 1, 1, 4, 16})},
                  outOfRange("MOVEMENT CODE", 0, 15, 18, 16)},
        ErrorCase{"Type19Twice",
                  {after({19, 1}, {19, 1, 1, 0, 0, 1})},
                  {fl("ERROR: TYPE 19 data have already been read"), fl("       for LINK=", {1})}},
        ErrorCase{"FiveBusStops",
                  {replace({19, 1}, {19, 1, 5, 0, 0, 1})},
                  {fl("ERROR: NUMBER OFBUS STOP > 4"), fl("       ON LINK=", {1})}},
        ErrorCase{"NegativeBusStops",
                  {replace({19, 1}, {19, 1, -1, 0, 0, 1})},
                  outOfRange("NUMBER OF BUS STOPS", 0, 4, 19, -1)},
        ErrorCase{"BusLane7",
                  {replace({19, 1}, {19, 1, 1, 7, 0, 1})},
                  outOfRange("RESERVED BUS LANE", 0, 6, 19, 7)},
        ErrorCase{"MotorcycleLaneFlag10",
                  {replace({19, 1}, {19, 1, 1, 0, 0, 10})},
                  outOfRange("MOTORCYCLE LANE FLAG", 0, 9, 19, 10)},
        ErrorCase{"MidBlockExits",
                  {replace({19, 1}, {19, 1, 1, 0, 0, 1, 1})},
                  {fl("ERROR: MID-BLOCK EXIT OPERATION IS NOT SUPPORTED"),
                   fl("BY THIS VERSION OF PLYM"),
                   fl("SET NUMBER OF MID-BLOCK EXITS to 0 as Input for        LINK=", {1})}},
        ErrorCase{"Type23Twice",
                  {after({23, 8}, {23, 8, 35})},
                  {fl("ERROR: TYPE 23 data have already been read"), fl("       for LINK=", {8})}},
        ErrorCase{"NegativeWidth",
                  {replace({23, 8}, {23, 8, 35, -1})},
                  outOfRange("WIDTH", 0, 99999, 23, -1)},
        ErrorCase{"LaneWidth6m",
                  {replace({23, 8}, {23, 8, 60})},
                  {fl("ERROR: LANE WIdth >6 m for link=", {8}), fl("       CHECK TYPE 23 data")}},
        ErrorCase{"FirstParkingWidth4point2m",
                  {replace({23, 8}, {23, 8, 35, 42})},
                  {fl("ERROR: WIdth of parking space >3.7 m for link=", {8}),
                   fl("       CHECK TYPE 23 data")}},
        ErrorCase{"SecondParkingWidth3point9m",
                  {replace({23, 8}, {23, 8, 35, 0, 39})},
                  {fl("ERROR: WIdth of parking space >3.7 m for link=", {8}),
                   fl("       CHECK TYPE 23 data")}},
        ErrorCase{"UTurnWidthOver99ft",
                  {replace({23, 8}, {23, 8, 35, 0, 0, 304})},
                  outOfRange("U-TURN WIDTH", 0, 303, 23, 304)},
        ErrorCase{"Lane7WidthOver99point9ft",
                  {replace({23, 1}, {23, 1, 35, 0, 0, 0, 305})},
                  outOfRange("LANE 7 WIDTH", 0, 304, 23, 305)},
        ErrorCase{"ParkingActivityWithoutSpace",
                  {replace({23, 3}, {23, 3, 33})},
                  {fl("ERROR: DATA TYPE 16 shows parking activities"),
                   fl("       BUT DATA TYPE 19 shows no parking space"),
                   fl("       LINK at fault is:", {3})}}),
    caseName);

INSTANTIATE_TEST_SUITE_P(
    Buses, CardError,
    ::testing::Values(
        ErrorCase{"BusLineIdMissing",
                  {after(kLine1, {6, 0, 51})},
                  {fl("ERROR: ID IS MISSING for bus line=", {1}), fl("       TYPE 8 data")}},
        ErrorCase{"BusLine21",
                  {after(kLine1, {6, 21, 51})},
                  {fl("ERROR: NUMBER OF BUS LINES > 20 "), fl("       DATA TYPE 6")}},
        ErrorCase{"NegativeBusLine",
                  {after(kLine1, {6, -2, 51})},
                  outOfRange("BUS LINE ID", 1, 20, 6, -2)},
        ErrorCase{
            "Type6Twice",
            {after(kLine1, {6, 1, 51})},
            {fl("ERROR: TYPE 6 data have already been read"), fl("       for BUS LINE=", {1})}},
        ErrorCase{"BusEntryAtAnInternalNode",
                  {replace(kLine1, {6, 1, 49})},
                  {fl("ERROR: ENTRY NODE ID <=", {49}), fl("        DATA TYPE 6")}},
        ErrorCase{"BusEntryAbove100",
                  {replace(kLine1, {6, 1, 101})},
                  {fl("ERROR: ENTRY NODE ID >", {100}), fl("        DATA TYPE 6")}},
        ErrorCase{"Type6AfterTheNetworkBuild",
                  {after(kFirst15, {6, 2, 51})},
                  {fl("ERROR: TYPE 6 data after the first TYPE 15 data"),
                   fl("       TYPES 4 TO 8 MUST PRECEDE TYPE 15")}},
        ErrorCase{"Type7Line21",
                  {replace(kSchedule, {7, 21, 1, 600, 300})},
                  {fl("ERROR:BUS LINE ID > 20"), fl("      DATA TYPE 7")}},
        ErrorCase{"Type7Line0",
                  {replace(kSchedule, {7, 0, 1, 600, 300})},
                  outOfRange("BUS LINE ID", 1, 20, 7, 0)},
        ErrorCase{"SchedulingPeriod11",
                  {replace(kSchedule, {7, 1, 11, 600, 300})},
                  {fl("ERROR:BUS SCHEDULING PERIOD > 10"), fl("      DATA TYPE 7")}},
        ErrorCase{"SchedulingPeriodsOneTwoTwo",
                  {after(kSchedule, {7, 1, 2, 600, 300}), after(kSchedule, {7, 1, 2, 600, 300})},
                  {fl("ERROR: BUS SCHEDULING PERIODS ARE NOT"),
                   fl("       NUMBERED CONSECUTELY, 1,2,3, ..."),
                   fl("       CHECK DATA TYPE 7, bus line=", {1})}},
        ErrorCase{"Type8Line21",
                  {replace(kRoute, {8, 21, 1, 7})},
                  {fl("ERROR: NUMBER OF BUS LINES EXCEEDs 20"), fl("       DATA TYPE 8")}},
        ErrorCase{"RouteLinkAbove200",
                  {replace(kRoute, {8, 1, 1, 201})},
                  outOfRange("LINK ID", 1, 200, 8, 201)},
        ErrorCase{"Route51Links",
                  {after(kRoute, {8, 1, 1, 2, 3, 4, 5, 6, 7, 8}),
                   after(kRoute, {8, 1, 1, 2, 3, 4, 5, 6, 7, 8}),
                   after(kRoute, {8, 1, 1, 2, 3, 4, 5, 6, 7, 8}),
                   after(kRoute, {8, 1, 1, 2, 3, 4, 5, 6, 7, 8}),
                   after(kRoute, {8, 1, 1, 2, 3, 4, 5, 6, 7, 8}),
                   after(kRoute, {8, 1, 1, 2, 3, 4, 5, 6, 7, 8}), after(kRoute, {8, 1, 1})},
                  {fl("ERROR: NUMBER OF LINKS USEd >50"), fl("       BUS LINE at fault is", {1}),
                   fl("       CHECK DATA TYPE 8")}},
        ErrorCase{
            "StopOnALinkWithoutStops",
            {replace({20, 1}, {20, 3, 1, 2, 0, 150})},
            {fl("ERROR: NO BUS STOPS on LINK=", {3}), fl("       DATA TYPE 20 is not needed")}},
        ErrorCase{"Stop5",
                  {replace({20, 1}, {20, 1, 5, 2, 0, 150})},
                  {fl("ERROR:Number of bus stops > 4 on link=", {1}), fl("      DATA TYPE 20")}},
        ErrorCase{"Stop0",
                  {replace({20, 1}, {20, 1, 0, 2, 0, 150})},
                  outOfRange("BUS STOP ID", 1, 4, 20, 0)},
        ErrorCase{"SixBerths",
                  {replace({20, 1}, {20, 1, 1, 6, 0, 150})},
                  outOfRange("BERTHS", 0, 5, 20, 6)},
        ErrorCase{"StopBeyond9999ft",
                  {replace({20, 1}, {20, 1, 1, 2, 0, 3049})},
                  outOfRange("STOP POSITION", 0, 3048, 20, 3049)},
        // 290 m is 951 ft; two berths end at 1043 ft, 65 ft (20 m) past 983 - 5 ft.
        ErrorCase{"BusZoneInsideTheIntersection",
                  {replace({20, 1}, {20, 1, 1, 2, 0, 290})},
                  {},
                  {fl("ERROR: DOWNSTREAM END OF BUS ZONE is INSIDE"),
                   fl("         INTERSECTION, MOVE BUS STOP upstream"),
                   fl("         by (in meters)", {20}), fl("  LINK is", {1}),
                   fl("  BUS STOP ID on this link is ", {1}), fl("  DATA TYPE 20")}},
        ErrorCase{"Type21Stop5",
                  {replace({21, 1}, {21, 1, 5, 1})},
                  outOfRange("BUS STOP ID", 1, 4, 21, 5)},
        ErrorCase{"Type21Line21",
                  {replace({21, 1}, {21, 1, 1, 1, 21})},
                  outOfRange("BUS LINE ID", 0, 20, 21, 21)},
        ErrorCase{
            "Type21LinkWithoutType4",
            {replace({21, 1}, {21, 9, 1, 1})},
            {fl("ERROR: TYPE 4 data missing for link=", {9}), fl("       DATA TYPE=", {21})}}),
    caseName);

// Both the fifth chain and the over-long chain are refused in the report alone, with nothing after
// the run-start lines on the console, while the range errors of chain ID, link and lane go to the
// console.
INSTANTIATE_TEST_SUITE_P(
    Chains, CardError,
    ::testing::Values(
        ErrorCase{"Chain5",
                  {replace({49, 1, 7}, {49, 5, 7, 1, 2})},
                  {},
                  {fl("ERROR: NUMBER OF LINK CHAINS >4"), fl("       REDUCE in TYPE 49 data")}},
        ErrorCase{
            "Chain0", {replace({49, 1, 7}, {49, 0, 7, 1, 2})}, outOfRange("CHAIN ID", 1, 4, 49, 0)},
        ErrorCase{"ChainLinkAbove200",
                  {replace({49, 1, 7}, {49, 1, 201, 1, 2})},
                  outOfRange("LINK ID", 1, 200, 49, 201)},
        ErrorCase{"ChainLane10",
                  {replace({49, 1, 7}, {49, 1, 7, 1, 10})},
                  outOfRange("LANE", 0, 9, 49, 10)},
        ErrorCase{
            "Chain51Links",
            [] {
              // Built by a lambda in place, since the case needs 49 copies of one edit.
              std::vector<Edit> edits;
              // Each copy adds link 5 to chain 1 again, so the limit counts entries on the chain,
              // repeats included, and the added entries together with the chain's own cards pass
              // 50.
              for (int k = 0; k < 49; ++k)
                edits.push_back(after({49, 1, 7}, {49, 1, 5, 1}));
              // All 49 edits are added behind the one card for link 7 of chain 1.
              return edits;
            }(),
            {},
            {fl("ERROR: NUMBER OF LINKS on Chain=", {1}), fl("       is >50 in TYPE 49 data")}}),
    caseName);

// Interval times on type 52 cards count tenths of a second: 24001 is 2400.1 s of green, 19 is a
// 1.9 s yellow, 61 a 6.1 s yellow and 51 a 5.1 s all-red. In PhaseWithoutTime the console gets the
// phase-time refusal and the report the green-interval one. The upper bounds of STARTING PHASE and
// FIXED PHASE are 2 because the type 51 card gives its node two phases, and a type 51 card with
// three phases disagrees with the two given on type 52 cards. Signal nodes run 1 to 49, so node 50
// is out of range.
INSTANTIATE_TEST_SUITE_P(
    Signals, CardError,
    ::testing::Values(
        ErrorCase{"PlanIdMissing",
                  {replace({50, 1}, {50, 0, 5, 3600})},
                  {fl("ERROR:TYPE 50 Data,ID of TIMING PLan is missing")}},
        ErrorCase{"PlanIdsNotConsecutive",
                  {replace({50, 1}, {50, 2, 5, 3600})},
                  {fl("ERROR: TIMING PLAN ID is not numbered"),
                   fl("       CONSECUTIVELY in TYPE 50 data")}},
        ErrorCase{"FivePlans",
                  {after({50, 1}, {50, 5, 5, 3600}), after({50, 1}, {50, 4, 5, 3600}),
                   after({50, 1}, {50, 3, 5, 3600}), after({50, 1}, {50, 2, 5, 3600})},
                  {fl("ERROR:NUMBER OF SIGNAL PLANS > 4"), fl("      CHECK DATA TYPE 50")}},
        // The plan is shorter than the 600 s of the two periods: cautioned, then refused.
        ErrorCase{"PlansShorterThanTheRun",
                  {replace({50, 1}, {50, 1, 5, 599})},
                  {fl("ERROR:SUM of DURATION OF TIMING PLAN IS"), fl("      < simulation period"),
                   fl("       MODIFY TYPE 2 and/or Type 50 data")},
                  {fl("CAUTION:DURATION of Timing Plan is only ", {599}),
                   fl("        in s for Plan", {1}), fl("        check type 50 data")}},
        ErrorCase{"Type51Plan5",
                  {replace({51, 1}, {51, 5, 1, 2, 1})},
                  outOfRange("TIMING PLAN", 1, 4, 51, 5)},
        ErrorCase{"Type51SourceNode",
                  {replace({51, 1}, {51, 1, 50, 2, 1})},
                  outOfRange("SIGNAL NODE", 1, 49, 51, 50)},
        ErrorCase{"NinePhases",
                  {replace({51, 1}, {51, 1, 1, 9, 1})},
                  outOfRange("NUMBER OF PHASES", 1, 8, 51, 9)},
        ErrorCase{"StartingPhaseBeyondThePhases",
                  {replace({51, 1}, {51, 1, 1, 2, 3})},
                  outOfRange("STARTING PHASE", 0, 2, 51, 3)},
        ErrorCase{"Offset1000",
                  {replace({51, 1}, {51, 1, 1, 2, 1, 1000})},
                  outOfRange("OFFSET", 0, 999, 51, 1000)},
        ErrorCase{"FixedPhaseBeyondThePhases",
                  {replace({51, 1}, {51, 1, 1, 2, 1, 0, 3})},
                  outOfRange("FIXED PHASE", 0, 2, 51, 3)},
        ErrorCase{"GreenOver2400s",
                  {replace({52, 1, 1, 2}, {52, 1, 1, 2, 24001, 30, 20})},
                  {fl(" ERROR: GREEN INTERVAL > 2400 s for phase=", {2}),
                   fl("        DATA TYPE 52 for node=", {1})}},
        ErrorCase{"YellowUnder2s",
                  {replace({52, 1, 1, 2}, {52, 1, 1, 2, 250, 19, 20})},
                  {fl(" ERROR: YELLOW interval <2 s for phase=", {2}),
                   fl("        DATA TYPE 52 for node=", {1})}},
        ErrorCase{"YellowOver6s",
                  {replace({52, 1, 1, 2}, {52, 1, 1, 2, 250, 61, 20})},
                  {fl(" ERROR: YELLOW interval >6 s for phase=", {2}),
                   fl("        DATA TYPE 52 for node=", {1})}},
        ErrorCase{"AllRedOver5s",
                  {replace({52, 1, 1, 2}, {52, 1, 1, 2, 250, 30, 51})},
                  {fl(" ERROR: ALLRED interval >5 s for phase=", {2}),
                   fl("        DATA TYPE 52 for node=", {1})}},
        ErrorCase{"Phase9",
                  {replace({52, 1, 1, 2}, {52, 1, 1, 9, 250, 30, 20})},
                  outOfRange("PHASE", 1, 8, 52, 9)},
        // Green -6 s, yellow 3 s, all-red 2 s: the phase would take no time.
        ErrorCase{"PhaseWithoutTime",
                  {replace({52, 1, 1, 2}, {52, 1, 1, 2, -60, 30, 20})},
                  {fl(" ERROR: PHASE TIME <=0 s for phase=", {2}),
                   fl("        DATA TYPE 52 for node=", {1})},
                  {fl(" ERROR: Green interval <1 s for phase=", {2}),
                   fl("        DATA TYPE 52 for node=", {1})}},
        // The fixed phase takes A + B - 4 s of green: with A = B = 0 nothing is left.
        ErrorCase{"FixedPhaseWithoutTime",
                  {replace({51, 1}, {51, 1, 1, 2, 1, 0, 2})},
                  {fl(" ERROR: PHASE TIME <=0 s for phase=", {2}),
                   fl("        DATA TYPE 52 for node=", {1})}},
        // Link 5 leaves node 1: it is no entering link of its leg.
        ErrorCase{"PhaseMovementOfAnExitLink",
                  {replace({53, 1, 1, 1, 3}, {53, 1, 1, 1, 5, 2, 4, 6})},
                  {fl("       CHECK INPUT TYPE 53"), fl("       or array NODLEG")},
                  {fl("ERROR: LINK=", {5}), fl("       Whether this link is an outside link"),
                   fl("       or an inside link cannot be identified")}},
        ErrorCase{"PhaseMovementBeforeTheNetworkBuild",
                  {before(kFirst15, {53, 1, 1, 1, 1, 4})},
                  {fl("       CHECK INPUT TYPE 53"), fl("       or array NODLEG")},
                  {fl("ERROR: LINK=", {1}), fl("       Whether this link is an outside link"),
                   fl("       or an inside link cannot be identified")}},
        ErrorCase{"ThreePhasesInType51TwoInType52",
                  {replace({51, 1}, {51, 1, 1, 3, 1})},
                  {fl("ERROR:NUMBER OF PHASE specified for data type 51"),
                   fl("      is different from those for data type 52")}},
        ErrorCase{"AllMovementsCodeNotFirst",
                  {replace({53, 1, 1, 1, 3}, {53, 1, 1, 1, 3, 2, 8})},
                  outOfRange("MOVEMENT CODE", 0, 7, 53, 8)},
        // A first digit 9 makes the word exceed 9000: the turns line, then the refusal.
        ErrorCase{"MovementCode9First",
                  {replace({53, 1, 1, 1, 3}, {53, 1, 1, 1, 3, 9, 4, 6})},
                  Lines{fl("ERROR: ALLOWABLE TURNS ARE MORE THAN 4"),
                        "          PLAN NODE IPHASE LEG=     1     1     1     3"} +
                      outOfRange("MOVEMENT CODE", 0, 8, 53, 9)},
        ErrorCase{"Type53LinkAbove200",
                  {replace({53, 1, 1, 1, 3}, {53, 1, 1, 1, 201, 4})},
                  outOfRange("LINK ID", 1, 200, 53, 201)},
        // A node plan of plan 2 with no phase times: its cycle would never end.
        ErrorCase{"NodePlanWithoutPhaseTimes",
                  {after({51, 1}, {51, 2, 1, 2, 1})},
                  {fl("ERROR: NO PHASE TIMES for node=", {1}), fl("       in TIMING PLAN=", {2}),
                   fl("       CHECK TYPE 51 & 52 data")}}),
    caseName);

// The type 60 card of period 1 at source node 50.
const std::vector<int> kDemand{60, 1, 50};

// The demand fields are period, source node, flow and two percentages. Period 91 has its own line
// and period 0 falls outside 1-90. Node 49 is refused because source nodes start at 50. The two
// percentages must not sum past 100: 70 + 31 = 101 is refused, while a negative share alone falls
// outside the range 0-100.
INSTANTIATE_TEST_SUITE_P(
    Demand, CardError,
    ::testing::Values(ErrorCase{"Period91",
                                {replace(kDemand, {60, 91, 50, 400, 60, 35})},
                                {fl("NUMBER OF Simulation intervals specified by one"),
                                 fl("or more Type 60 data > 90")}},
                      ErrorCase{"Period0",
                                {replace(kDemand, {60, 0, 50, 400, 60, 35})},
                                outOfRange("PERIOD", 1, 90, 60, 0)},
                      ErrorCase{"InternalNode",
                                {replace(kDemand, {60, 1, 49, 400, 60, 35})},
                                {fl("ERROR:SOURCE NODE ID STARTS FROM 50"),
                                 fl("       NODE=", {49}), fl("      CHECK TYPE 60 DATA")}},
                      ErrorCase{"Node101",
                                {replace(kDemand, {60, 1, 101, 400, 60, 35})},
                                {fl("ERROR:SOURCE NODE ID CANNOT EXCEED 100"),
                                 fl("       NODE=", {101}), fl("      CHECK TYPE 60 DATA")}},
                      ErrorCase{"NegativeFlow",
                                {replace(kDemand, {60, 1, 50, -400, 60, 35})},
                                outOfRange("FLOW", 0, 99999, 60, -400)},
                      ErrorCase{"NegativeShare",
                                {replace(kDemand, {60, 1, 50, 400, -10, 35})},
                                outOfRange("PER CENT", 0, 100, 60, -10)},
                      ErrorCase{"MotorcyclesAndCarsOver100",
                                {replace(kDemand, {60, 1, 50, 400, 70, 31})},
                                {fl("ERROR: SUM OF MOTORCYCLES AND CARS > 1.0"),
                                 fl("       NODE=", {50}), fl("       CHECK TYPE 60 DATA")}}),
    caseName);

} // namespace
} // namespace drovik
