/*
 * Tests turning the simulation window's texts into the simulation input deck. convertSimInputs
 * checks and scales each text into a card value, or gives a refusal naming the first unusable
 * field. composeSimInput fills a template's cards with those values and refuses template lines
 * over 99 characters. writeSimInput reads motor1.txt for the isolated case or motor2.txt for the
 * affected case from a data folder, and leaves komb.txt as it was when any step fails. Composed
 * cards are read back with drovik::parseCard to check that the engine sees the window's values.
 */
#include "analysis/sim_input.h"

#include "control/card_reader.h"
#include "sim_input_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace analysis;
using namespace analysis::fixture;
namespace fs = std::filesystem;

// Splits on line feeds; a final line without a line feed is still returned.
std::vector<std::string> lines(const std::string &text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    out.push_back(line);
  return out;
}

// --- Composing: every row of both rule tables against reviewed files ---

struct GoldenCase {
  const char *name;
  SimCase simCase;
  SimInputTexts texts;
};

// The upstream offset is set to a non-number that the isolated case must never read, and the
// percentages need truncation, as 12.9 does.
GoldenCase isolatedGolden() {
  SimInputTexts t = isolatedTexts();
  t.laneWidth = "2.3";
  t.percentLeft = "12.9";
  t.percentDirect = "67";
  t.percentRight = "20.5";
  t.upOffset = "not read";
  return {"isolated", SimCase::Isolated, t};
}

// The grade is set to a non-number that the affected case must never read.
GoldenCase affectedGolden() {
  SimInputTexts t = affectedTexts();
  t.laneWidth = "5";
  t.percentLeft = "0";
  t.percentDirect = "100";
  t.percentRight = "0";
  t.grade = "not read";
  t.demand = "800";
  return {"affected", SimCase::Affected, t};
}

void PrintTo(const GoldenCase &c, std::ostream *os) { *os << c.name; }

class Golden : public testing::TestWithParam<GoldenCase> {};

TEST_P(Golden, WritesTheReviewedDeck) {
  const fs::path fixtures = FIXTURES_DIR;
  const std::string name = GetParam().name;
  // Each case has a template and the komb file expected from it in the fixture folder.
  const std::string deck = readFile(fixtures / (name + "_template.txt"));
  EXPECT_EQ(compose(deck, GetParam().simCase, GetParam().texts),
            readFile(fixtures / (name + "_komb.txt")));
}

INSTANTIATE_TEST_SUITE_P(Cases, Golden, testing::Values(isolatedGolden(), affectedGolden()),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(ComposeSimInput, RefusesATemplateLineOverNinetyNineCharacters) {
  const auto values = convertSimInputs(validTexts(), SimCase::Isolated).values;
  std::istringstream fits("   1    2    0    2    1\n" + std::string(99, ' ') + "\n  99");
  EXPECT_EQ(composeSimInput(fits, SimCase::Isolated, values).tooLongLine, 0);
  std::istringstream tooLong("   1    2    0    2    1\n" + std::string(100, ' ') + "\n  99");
  EXPECT_EQ(composeSimInput(tooLong, SimCase::Isolated, values).tooLongLine, 2);
}

TEST(ReadTemplateLine, ReturnsALastLineWithoutLineFeedOnce) {
  // The CR of a CR LF is dropped, an empty line is kept, and the last line without a line feed is
  // returned once before the loop ends.
  std::istringstream in("a\r\n\nb");
  std::string line;
  std::vector<std::string> read;
  while (ReadTemplateLine(in, line))
    read.push_back(line);
  EXPECT_EQ(read, (std::vector<std::string>{"a", "", "b"}));
}

// --- Conversion of the window's texts ---

struct ConversionCase {
  // Member pointers pick the text to set and the converted value to check, so one test covers
  // every field.
  std::string SimInputTexts::*input;
  std::string text;
  int SimInputValues::*value;
  int expected;
};

void PrintTo(const ConversionCase &c, std::ostream *os) { *os << '"' << c.text << '"'; }

class Conversion : public testing::TestWithParam<ConversionCase> {};

TEST_P(Conversion, GivesTheCardValue) {
  SimInputTexts texts = validTexts();
  texts.*GetParam().input = GetParam().text;
  const auto conversion = convertSimInputs(texts, SimCase::Isolated);
  ASSERT_FALSE(conversion.refusal);
  EXPECT_EQ(conversion.values.*GetParam().value, GetParam().expected) << GetParam().text;
}

// Texts are scaled by ten where a decimal is kept and then truncated exactly, so 3.05 gives 30 and
// 5.9 percent gives 5. The reduced demand is 0.8 of the demand, truncated, so 1249 gives 999.
INSTANTIATE_TEST_SUITE_P(
    Values, Conversion,
    testing::Values(
        ConversionCase{&SimInputTexts::segmentLength, "80", &SimInputValues::segmentLength, 80},
        ConversionCase{&SimInputTexts::segmentLength, "9999", &SimInputValues::segmentLength, 9999},
        ConversionCase{&SimInputTexts::laneWidth, "2.3", &SimInputValues::laneWidth, 23},
        ConversionCase{&SimInputTexts::laneWidth, "4.1", &SimInputValues::laneWidth, 41},
        ConversionCase{&SimInputTexts::w90, "3.05", &SimInputValues::w90, 30},
        ConversionCase{&SimInputTexts::grade, "-10", &SimInputValues::grade, -100},
        ConversionCase{&SimInputTexts::grade, "-2.5", &SimInputValues::grade, -25},
        ConversionCase{&SimInputTexts::percentLeft, "5.9", &SimInputValues::left, 5},
        ConversionCase{&SimInputTexts::demand, "800", &SimInputValues::demand, 800},
        ConversionCase{&SimInputTexts::demand, "800", &SimInputValues::reducedDemand, 640},
        ConversionCase{&SimInputTexts::demand, "1249", &SimInputValues::reducedDemand, 999},
        ConversionCase{&SimInputTexts::demand, "15000", &SimInputValues::demand, 15000}));

struct RefusalCase {
  SimCase simCase;
  std::string SimInputTexts::*input;
  std::string text;
  SimInputField field;
};

void PrintTo(const RefusalCase &c, std::ostream *os) { *os << '"' << c.text << '"'; }

class Refusal : public testing::TestWithParam<RefusalCase> {};

TEST_P(Refusal, NamesTheFirstInputThatCannotBeUsed) {
  SimInputTexts texts = validTexts();
  // The refusal carries the field and the text exactly as typed.
  texts.*GetParam().input = GetParam().text;
  const auto conversion = convertSimInputs(texts, GetParam().simCase);
  ASSERT_TRUE(conversion.refusal) << GetParam().text;
  EXPECT_EQ(conversion.refusal->field, GetParam().field);
  EXPECT_EQ(conversion.refusal->text, GetParam().text);
}

using F = SimInputField;
constexpr SimCase kIso = SimCase::Isolated, kAff = SimCase::Affected;
// Phase counts 0, 9, 10 and 2.0 are refused, while 8 passes elsewhere. A segment length of 10000
// is refused while 9999 passes, a demand of 100000 is refused while 15000 passes, and an empty
// demand is refused.
INSTANTIATE_TEST_SUITE_P(
    Texts, Refusal,
    testing::Values(RefusalCase{kIso, &SimInputTexts::phaseCount, "9", F::PhaseCount},
                    RefusalCase{kIso, &SimInputTexts::phaseCount, "10", F::PhaseCount},
                    RefusalCase{kIso, &SimInputTexts::phaseCount, "0", F::PhaseCount},
                    RefusalCase{kIso, &SimInputTexts::phaseCount, "2.0", F::PhaseCount},
                    RefusalCase{kAff, &SimInputTexts::upPhaseCount, "-1", F::UpPhaseCount},
                    RefusalCase{kAff, &SimInputTexts::downPhaseCount, "", F::DownPhaseCount},
                    RefusalCase{kIso, &SimInputTexts::segmentLength, "10000", F::SegmentLength},
                    RefusalCase{kIso, &SimInputTexts::segmentLength, "7.5", F::SegmentLength},
                    RefusalCase{kIso, &SimInputTexts::laneWidth, "1.49", F::LaneWidth},
                    RefusalCase{kIso, &SimInputTexts::laneWidth, "abc", F::LaneWidth},
                    RefusalCase{kIso, &SimInputTexts::w90, "10", F::W90},
                    RefusalCase{kIso, &SimInputTexts::percentRight, "101", F::PercentRight},
                    RefusalCase{kIso, &SimInputTexts::grade, "10.5", F::Grade},
                    RefusalCase{kAff, &SimInputTexts::upOffset, "121", F::UpOffset},
                    RefusalCase{kAff, &SimInputTexts::downOffset, "x", F::DownOffset},
                    RefusalCase{kAff, &SimInputTexts::demand, "100000", F::Demand},
                    RefusalCase{kIso, &SimInputTexts::demand, "", F::Demand}));

TEST(InputRefusal, ReadsOnlyThePhasesInUseAndNamesTheGridCell) {
  SimInputTexts texts = validTexts();
  // Only the phases within the plan's count are read, so phase 3 of the two-phase own plan is
  // skipped. The upstream grid is read only in the affected case.
  texts.timing[Intersection::Own][2].green = "121"; // phase 3 of a two-phase plan: not read
  texts.timing[Intersection::Upstream][2].red = "11";
  auto conversion = convertSimInputs(texts, SimCase::Isolated);
  EXPECT_FALSE(conversion.refusal);

  conversion = convertSimInputs(texts, SimCase::Affected);
  ASSERT_TRUE(conversion.refusal);
  // The message names the kind of value, the upstream intersection and the phase counted from 1,
  // and it quotes the text.
  EXPECT_EQ(refusalMessage(*conversion.refusal),
            "輸入值不正確：紅燈時間(上游路口 時相3)「11」，無法執行模擬!");

  texts = validTexts();
  texts.timing[Intersection::Own][1].amber = "1 1";
  conversion = convertSimInputs(texts, SimCase::Isolated);
  ASSERT_TRUE(conversion.refusal);
  // For the own intersection the message gives only the phase, here index 1 shown as phase 2. A
  // blank inside the number makes it refused.
  EXPECT_EQ(refusalMessage(*conversion.refusal),
            "輸入值不正確：黃燈時間(時相2)「1 1」，無法執行模擬!");
}

TEST(PhaseCards, EightPhasesGiveACardEach) {
  SimInputTexts texts = validTexts();
  texts.phaseCount = "8";
  // The single card 52 line becomes one card per phase, so eight phases give eight lines.
  const std::string komb =
      compose("  52    1    1    1  300   30   20\n", SimCase::Isolated, texts);
  EXPECT_EQ(lines(komb).size(), 8u);
}

// --- The composed cards as the engine reads them ---

struct RoundTripCase {
  SimCase simCase;
  std::string templateLine;
  std::array<int, drovik::kCardFields> expected;
};

void PrintTo(const RoundTripCase &c, std::ostream *os) { *os << '"' << c.templateLine << '"'; }

class RoundTrip : public testing::TestWithParam<RoundTripCase> {};

TEST_P(RoundTrip, EngineReadsTheWindowValues) {
  SimInputTexts texts = validTexts();
  texts.segmentLength = "650";
  texts.laneWidth = "3.5";
  texts.w90 = "4.15";
  texts.percentLeft = "5";
  texts.percentDirect = "75";
  texts.grade = "-3";
  texts.upOffset = "35";
  texts.timing[Intersection::Own][0].green = "45";
  texts.timing[Intersection::Upstream][0].red = "4";
  texts.demand = "2345";
  // Each template line is composed on its own, and the first resulting card must parse with no bad
  // field.
  const auto komb = lines(compose(GetParam().templateLine + "\n", GetParam().simCase, texts));
  ASSERT_FALSE(komb.empty());
  const auto read = drovik::parseCard(komb.front());
  EXPECT_EQ(read.bad, 0) << komb.front();
  EXPECT_EQ(read.d, GetParam().expected) << komb.front();
}

// Fields past those listed are zero. The segment length 650 replaces the template's 700 and the
// grade -3 becomes -30. The reduced demand 1876 is 2345 x 0.8, against 2345 unreduced on the card
// 60 line with 2 and 51.
INSTANTIATE_TEST_SUITE_P(
    Cards, RoundTrip,
    testing::Values(RoundTripCase{kIso, "  17    5  700    0    0    0", {17, 5, 650}},
                    RoundTripCase{kIso, "  23    6   35", {23, 6, 35, 0, 0, 10, 41}},
                    RoundTripCase{kIso, "  25    5", {25, 5, 0, 5, 0, 75, 0, 20, 0}},
                    RoundTripCase{kIso, "  30    5    0    0  700", {30, 5, -30, 0, 650}},
                    RoundTripCase{kIso, "  51    1    1    2", {51, 1, 1, 2, 1, 0, 0}},
                    RoundTripCase{kIso, "  52    1    1    1", {52, 1, 1, 1, 450, 30, 10}},
                    RoundTripCase{kIso, "  60    1   50", {60, 1, 50}},
                    RoundTripCase{kIso, "  60    1   53", {60, 1, 53, 1876, 100}},
                    RoundTripCase{kIso, "  60    2   51", {60, 2, 51, 2345, 100}},
                    RoundTripCase{kAff, "  23    7   35", {23, 7, 35, 0, 0, 5, 41}},
                    RoundTripCase{kAff, "  51    1    1    4", {51, 1, 1, 4, 1, 35, 0}},
                    RoundTripCase{kAff, "  52    1    1    1", {52, 1, 1, 1, 300, 30, 40}},
                    RoundTripCase{kAff, "  60    2   53", {60, 2, 53, 200, 100}},
                    RoundTripCase{kAff, "  60    1   54", {60, 1, 54, 1876, 100}}));

// --- Writing komb.txt in the data folder ---

class DataFolder : public testing::Test {
protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "sim_input_XXXXXX").string();
    // mkdtemp makes a new folder with a unique name, so tests never share a data folder.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
  }
  void TearDown() override { fs::remove_all(folder_); }
  fs::path folder_;
};

TEST_F(DataFolder, WritesKombFromTheTemplateAndLeavesNoTemporaryFile) {
  writeFile(folder_ / "motor1.txt", "  17    5  700\n  99\n");
  writeFile(folder_ / "komb.txt", "an older and longer deck\nwith two lines\n");
  SimInputTexts texts = validTexts();
  texts.segmentLength = "80";
  const auto write = writeSimInput(folder_, SimCase::Isolated, texts);
  EXPECT_EQ(write.status, SimInputWrite::Status::Written);
  EXPECT_EQ(writeMessage(write, SimCase::Isolated), "");
  // The length 80 takes the place of 700 in the template's five-character field. The older, longer
  // komb is replaced whole, and only motor1.txt and komb.txt remain in the folder.
  EXPECT_EQ(readFile(folder_ / "komb.txt"), "  17    580   \n  99\n");
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 2);
}

TEST_F(DataFolder, MissingTemplateLeavesKombAsItWas) {
  writeFile(folder_ / "komb.txt", "old");
  writeFile(folder_ / "motor1.txt", "  99\n");
  const auto write = writeSimInput(folder_, SimCase::Affected, validTexts());
  // The affected case needs motor2.txt; motor1.txt does not stand in for it, and komb keeps its
  // old contents.
  EXPECT_EQ(write.status, SimInputWrite::Status::TemplateMissing);
  EXPECT_EQ(writeMessage(write, SimCase::Affected), "檔案motor2.txt不存在，無法執行模擬!");
  EXPECT_EQ(readFile(folder_ / "komb.txt"), "old");
}

TEST_F(DataFolder, RefusedInputOrBadTemplateWritesNothing) {
  writeFile(folder_ / "komb.txt", "old");
  writeFile(folder_ / "motor1.txt", "  52    1    1    1\n  99\n");
  SimInputTexts texts = validTexts();
  texts.phaseCount = "10";
  // A refused input writes nothing, so komb keeps its old text.
  auto write = writeSimInput(folder_, SimCase::Isolated, texts);
  EXPECT_EQ(write.status, SimInputWrite::Status::InputRefused);
  EXPECT_EQ(writeMessage(write, SimCase::Isolated), "輸入值不正確：時相數「10」，無法執行模擬!");
  EXPECT_EQ(readFile(folder_ / "komb.txt"), "old");

  // A 120-character second line is refused with its line number even though the first line is
  // fine.
  writeFile(folder_ / "motor1.txt", "  17    5  700\n" + std::string(120, 'x') + "\n");
  write = writeSimInput(folder_, SimCase::Isolated, validTexts());
  EXPECT_EQ(write.status, SimInputWrite::Status::TemplateLineTooLong);
  EXPECT_EQ(writeMessage(write, SimCase::Isolated),
            "檔案motor1.txt第2行超過99個字元，無法執行模擬!");
  EXPECT_EQ(readFile(folder_ / "komb.txt"), "old");
}

TEST_F(DataFolder, KombThatCannotBeReplacedIsReportedAndNothingIsLeft) {
  writeFile(folder_ / "motor1.txt", "  99\n");
  // A folder with contents at komb.txt cannot be replaced. The folder and its file stay, and no
  // komb.txt.tmp is left behind.
  fs::create_directory(folder_ / "komb.txt");
  writeFile(folder_ / "komb.txt" / "keep", "");
  const auto write = writeSimInput(folder_, SimCase::Isolated, validTexts());
  EXPECT_EQ(write.status, SimInputWrite::Status::CannotWrite);
  EXPECT_EQ(writeMessage(write, SimCase::Isolated), "無法寫入檔案komb.txt，無法執行模擬!");
  EXPECT_TRUE(fs::exists(folder_ / "komb.txt" / "keep"));
  EXPECT_FALSE(fs::exists(folder_ / "komb.txt.tmp"));
}

} // namespace
