// The English engine files: komb.txt written by the English card rules, and the English templates
// run by our engine in place of komb.exe.
#include "english/sim_input_en.h"

#include "analysis/sim_output.h"
#include "sim_input_fixture.h"
#include "support/engine_run.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using namespace analysis;
using namespace analysis::fixture;
namespace fs = std::filesystem;

std::string compose(const std::string &deck, SimCase simCase, const SimInputTexts &texts) {
  return fixture::compose(deck, simCase, texts, english::kEngineFiles);
}

std::vector<std::string> cardsOfType(const std::string &text, int type) {
  std::vector<std::string> found;
  std::istringstream in(text);
  for (std::string line; ReadTemplateLine(in, line);)
    if (identifyCard(line).type == type)
      found.push_back(line);
  return found;
}

SimInputTexts isolatedInputs() {
  SimInputTexts t = isolatedTexts();
  t.w90 = "1.63";
  t.percentLeft = "5";
  t.percentDirect = "75";
  t.percentRight = "20";
  return t;
}

// The templates cover every row of the rules: segment and other links, a type-23 card shorter
// than 29 columns and one with values and a remark beyond column 29, one demand card per period
// whatever its node, a period that is dropped, a remark, an empty line, CR LF line ends and a
// last line without its line end.
TEST(EnglishWriter, WritesTheReviewedDecks) {
  const fs::path fixtures = FIXTURES_DIR;
  EXPECT_EQ(
      compose(readFile(fixtures / "isolated_template.txt"), SimCase::Isolated, isolatedInputs()),
      readFile(fixtures / "isolated_komb.txt"));
  EXPECT_EQ(
      compose(readFile(fixtures / "affected_template.txt"), SimCase::Affected, affectedTexts()),
      readFile(fixtures / "affected_komb.txt"));
}

TEST(EnglishWriter, WritesEachPeriodsDemandOnceWhateverTheTemplateRepeats) {
  const std::string deck = "60  1    50   0    0    0    0\n"
                           "60  1    51   800  100  0    0\n"
                           "60  1    52   0    0    0    0\n"
                           "60  1    53   800  100  0    0\n"
                           "60  2    51   1000 100  0    0\n"
                           "60  3    51   1000 100  0    0\n"
                           "99";
  const std::vector<std::string> demand =
      cardsOfType(compose(deck, SimCase::Isolated, isolatedInputs()), 60);
  ASSERT_EQ(demand.size(), 8u);
  int flow[3] = {0, 0, 0};
  for (const std::string &card : demand) {
    std::istringstream fields(card);
    int type = 0, period = 0, node = 0, veh = 0;
    fields >> type >> period >> node >> veh;
    flow[period] += veh;
  }
  EXPECT_EQ(flow[1], 2 * 999) << "Q8 at nodes 51 and 53 once";
  EXPECT_EQ(flow[2], 2 * 1249);
  EXPECT_EQ(flow[0], 0);
}

TEST(EnglishWriter, AffectedCaseTakesNoDemandTurningOrGradeOfTheWindow) {
  const std::string deck = readFile(fs::path(FIXTURES_DIR) / "affected_template.txt");
  const std::string before = compose(deck, SimCase::Affected, affectedTexts());
  SimInputTexts changed = affectedTexts();
  changed.percentLeft = "30";
  changed.percentDirect = "40";
  changed.percentRight = "30";
  changed.demand = "3000";
  changed.grade = "5";
  EXPECT_EQ(compose(deck, SimCase::Affected, changed), before);
  for (int type : {25, 30, 60})
    for (const std::string &card : cardsOfType(before, type))
      EXPECT_NE(deck.find(card), std::string::npos) << card;
}

TEST(EnglishWriter, KeepsColumnsOneToTwentyNineOfTheLaneWidthCard) {
  const std::string card = "23  8    30   0    0    10   20   99   99   99";
  EXPECT_EQ(english::withLaneSevenWidth(card, 16), "23  8    30   0    0    10   16");
  EXPECT_EQ(english::withLaneSevenWidth("23  5", 4), "23  5" + std::string(24, ' ') + "4");
}

// The shipped English templates, written with the window's defaults, run in our engine.
struct ShippedCase {
  const char *file;
  SimCase simCase;
};

class EnglishTemplate : public testing::TestWithParam<ShippedCase> {};

TEST_P(EnglishTemplate, RunsInOurEngineWithASummary) {
  SimInputTexts texts = validTexts();
  texts.w90 = "1.86";
  const std::string deck = readFile(fs::path(DATA_DIR) / "en" / GetParam().file);
  const std::string komb = compose(deck, GetParam().simCase, texts);
  const drovik::testing::EngineRun run = drovik::testing::runDeck(komb);
  EXPECT_EQ(run.status, 0);
  drovik::testing::expectNoErrorLine(run);
  std::string report;
  for (const std::string &line : run.report)
    report += line + "\n";
  const SimResults results = parseSimOutput(report, GetParam().simCase);
  EXPECT_FALSE(results.noData);
  EXPECT_FALSE(results.runCount.empty());
}

INSTANTIATE_TEST_SUITE_P(Decks, EnglishTemplate,
                         testing::Values(ShippedCase{"motor1.txt", SimCase::Isolated},
                                         ShippedCase{"motor2.txt", SimCase::Affected}),
                         [](const auto &info) {
                           return std::string(info.param.file).substr(0, 6);
                         });

} // namespace
