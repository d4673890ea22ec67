// The shipped templates motor1.txt and motor2.txt: decks the engine accepts, holding every card
// the writer replaces.
#include "analysis/sim_input.h"

#include "control/card_reader.h"
#include "sim_input_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace analysis;
using CardFields = std::array<int, drovik::kCardFields>;

// One card of a deck: the index of its line and the fields that drovik::parseCard read from it.
struct Card {
  int line;     // 0-based line number in the deck
  CardFields d; // d[0] = data type, d[1] = D2 ...
};

struct Deck {
  std::vector<std::string> lines;
  std::vector<Card> cards; // up to and with the end card; data type 0 skipped
};

// Reads a template from DATA_DIR as bytes. A missing file gives empty text, so parseDeck finds no
// cards and the first assertion of each template test fails.
std::string readText(const std::string &name) {
  std::ifstream in(std::filesystem::path(DATA_DIR) / name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Splits the text with ReadTemplateLine, the reader the writer uses, so both see the same lines.
// Every line must parse with no bad fields. Cards of data type 0 are kept as lines but not as
// cards. Cards stop after the first type-99 card, while lines past it stay in lines.
Deck parseDeck(const std::string &text) {
  Deck deck;
  std::istringstream in(text);
  for (std::string line; ReadTemplateLine(in, line);)
    deck.lines.push_back(line);
  for (int i = 0; i < static_cast<int>(deck.lines.size()); ++i) {
    const auto read = drovik::parseCard(deck.lines[i]);
    EXPECT_EQ(read.bad, 0) << "line " << i + 1 << ": " << deck.lines[i];
    if (read.d[0] != 0)
      deck.cards.push_back({i, read.d});
    if (read.d[0] == 99)
      break;
  }
  return deck;
}

std::vector<Card> ofType(const Deck &deck, int type) {
  std::vector<Card> found;
  for (const Card &c : deck.cards)
    if (c.d[0] == type)
      found.push_back(c);
  return found;
}

std::vector<Card> ofLink(const Deck &deck, int type, int link) {
  std::vector<Card> found;
  for (const Card &c : ofType(deck, type))
    if (c.d[1] == link)
      found.push_back(c);
  return found;
}

// 1 << 30 for no cards, and -1 in lastLine, make an order check involving an absent type pass. For
// example, with no type-19 cards, lastLine gives -1, which is below every first line.
int firstLine(const std::vector<Card> &cards) {
  return cards.empty() ? 1 << 30 : cards.front().line;
}
int lastLine(const std::vector<Card> &cards) { return cards.empty() ? -1 : cards.back().line; }

// Leading integers as the writer reads them.
std::vector<long long> freeForm(const std::string &line, int count) {
  // Takes whitespace-separated integers until count are read or a token is not an integer. With
  // count 4, "4 7 x 9" gives {4, 7}, and the caller's size check catches it.
  std::istringstream in(line);
  std::vector<long long> numbers;
  long long n;
  while (static_cast<int>(numbers.size()) < count && in >> n)
    numbers.push_back(n);
  return numbers;
}

struct TemplateCase {
  const char *file;
  SimCase simCase;
};

void PrintTo(const TemplateCase &c, std::ostream *os) { *os << c.file; }

class ShippedTemplate : public testing::TestWithParam<TemplateCase> {
protected:
  // Each test parses its own copy of the parameter's template in the member initializer.
  Deck deck = parseDeck(readText(GetParam().file));
};

TEST_P(ShippedTemplate, ReadsAlikeForTheEngineAndTheWriter) {
  ASSERT_FALSE(deck.cards.empty());
  for (const std::string &line : deck.lines)
    EXPECT_LE(line.size(), static_cast<std::size_t>(kMaxTemplateLine)) << line;
  EXPECT_EQ(deck.cards.back().d[0], 99);
  EXPECT_EQ(ofType(deck, 99).size(), 1u);
  const Card &first = deck.cards.front();
  EXPECT_EQ(first.line, 0);
  EXPECT_EQ(first.d[0], 1);
  EXPECT_EQ(first.d[1], 2); // metric
  EXPECT_GE(first.d[3], 2); // a summary needs two runs or more
  EXPECT_LE(first.d[3], 30);
  for (const Card &c : deck.cards) {
    // Data type 60 is checked on 3 leading fields, type 1 on 5, the end card on 1 and every other
    // type on 2. These leading fields, read free-form, must equal the fixed-field parse.
    const int count = c.d[0] == 60 ? 3 : c.d[0] == 1 ? 5 : c.d[0] == 99 ? 1 : 2;
    const auto numbers = freeForm(deck.lines[c.line], count);
    ASSERT_EQ(numbers.size(), static_cast<std::size_t>(count)) << deck.lines[c.line];
    for (int i = 0; i < count; ++i)
      EXPECT_EQ(numbers[i], c.d[i]) << deck.lines[c.line];
  }
}

// On type-4 link cards, d[1] is the link ID, d[2] and d[3] are nodes, and d[3] is the node a link
// leads to. Each node must have exactly one link into it whose d[5] is 1.
TEST_P(ShippedTemplate, NetworkIsComplete) {
  const auto links = ofType(deck, 4);
  std::set<int> ids, nodes;
  std::map<int, int> baseLinks, downstream;
  for (const Card &c : links) {
    ids.insert(c.d[1]);
    nodes.insert({c.d[2], c.d[3]});
    downstream[c.d[1]] = c.d[3];
    if (c.d[5] == 1)
      ++baseLinks[c.d[3]];
  }
  ASSERT_EQ(ids.size(), links.size());
  EXPECT_EQ(*ids.begin(), 1);
  // Unique IDs with a minimum of 1 and a maximum equal to their count must be exactly 1..N. For
  // example, four IDs {1, 2, 3, 4}.
  EXPECT_EQ(*ids.rbegin(), static_cast<int>(ids.size())); // IDs 1..NLINK
  int internal = 0, sources = 0;
  // Nodes come in ascending order. Those below 50 must run 1, 2, ... and the rest 50, 51, ...
  // without gaps. With nodes {1, 3}, node 3 meets internal equal to 2 and fails.
  for (int n : nodes) {
    EXPECT_EQ(baseLinks[n], 1) << "node " << n;
    if (n < 50)
      EXPECT_EQ(n, ++internal);
    else
      EXPECT_EQ(n, 50 + sources++);
  }
  // Each link needs exactly one card of types 15, 17, 23 and 25, and at most one of type 19.
  for (int link : ids) {
    EXPECT_EQ(ofLink(deck, 15, link).size(), 1u) << link;
    EXPECT_EQ(ofLink(deck, 17, link).size(), 1u) << link;
    EXPECT_EQ(ofLink(deck, 23, link).size(), 1u) << link;
    EXPECT_LE(ofLink(deck, 19, link).size(), 1u) << link;
    EXPECT_EQ(ofLink(deck, 25, link).size(), 1u) << link;
    for (const Card &c : ofLink(deck, 15, link)) {
      // Type-15 d[2] is 1 exactly when the link leads to a node below 50. Its d[5] must be at
      // least 30.
      EXPECT_EQ(c.d[2] == 1, downstream[link] < 50) << link; // signals on every approach
      EXPECT_GE(c.d[5], 30) << link;
    }
  }
  // Every type-16 card must have 0 in d[5].
  for (const Card &c : ofType(deck, 16))
    EXPECT_EQ(c.d[5], 0) << "parking on link " << c.d[1];
}

// Checks order by line: all type-4 and type-5 cards before the first type-15 card, and type 2
// before type 3. Per link, the order is 15, 17, optional 19, then 23, with 18 before 25 and 17
// before 30. Absent cards pass through the sentinels.
TEST_P(ShippedTemplate, CardsComeInTheOrderTheEngineNeeds) {
  const int firstLinkCard = firstLine(ofType(deck, 15));
  EXPECT_LT(lastLine(ofType(deck, 4)), firstLinkCard);
  EXPECT_LT(lastLine(ofType(deck, 5)), firstLinkCard);
  EXPECT_LT(lastLine(ofType(deck, 2)), firstLine(ofType(deck, 3)));
  for (const Card &c : ofType(deck, 4)) {
    const int link = c.d[1];
    EXPECT_LT(lastLine(ofLink(deck, 15, link)), firstLine(ofLink(deck, 17, link)));
    EXPECT_LT(lastLine(ofLink(deck, 17, link)), firstLine(ofLink(deck, 23, link)));
    if (!ofLink(deck, 19, link).empty()) {
      EXPECT_LT(lastLine(ofLink(deck, 17, link)), firstLine(ofLink(deck, 19, link)));
      EXPECT_LT(lastLine(ofLink(deck, 19, link)), firstLine(ofLink(deck, 23, link)));
    }
    EXPECT_LT(lastLine(ofLink(deck, 18, link)), firstLine(ofLink(deck, 25, link)));
    EXPECT_LT(lastLine(ofLink(deck, 17, link)), firstLine(ofLink(deck, 30, link)));
  }
  // The grade card is composed for link 5 in place of the template's.
  EXPECT_LT(lastLine(ofLink(deck, 17, 5)), firstLine(ofType(deck, 30)));
  // The signal cards 50 to 53 must appear as blocks in that order.
  EXPECT_LT(lastLine(ofType(deck, 50)), firstLine(ofType(deck, 51)));
  EXPECT_LT(lastLine(ofType(deck, 51)), firstLine(ofType(deck, 52)));
  EXPECT_LT(lastLine(ofType(deck, 52)), firstLine(ofType(deck, 53)));
}

TEST_P(ShippedTemplate, TurningSharesAddUpAndHaveLanes) {
  // Type-25 d[2..9] are shares for turn types 1 to 8 and must sum to 100. Each positive share
  // needs a type-18 card of the same link, with d[2] of at most 6 and one of d[3..6] equal to t,
  // t+8 or 8.
  for (const Card &c : ofType(deck, 25)) {
    int sum = 0;
    for (int t = 1; t <= 8; ++t) {
      const int share = c.d[t + 1];
      sum += share;
      if (share <= 0)
        continue;
      bool lane = false;
      for (const Card &l : ofLink(deck, 18, c.d[1]))
        for (int k = 3; k <= 6; ++k)
          lane |= l.d[2] <= 6 && (l.d[k] == t || l.d[k] == t + 8 || l.d[k] == 8);
      EXPECT_TRUE(lane) << "link " << c.d[1] << " turn type " << t;
    }
    EXPECT_EQ(sum, 100) << "link " << c.d[1];
  }
}

TEST_P(ShippedTemplate, SignalsAndDemandCoverTheRun) {
  const auto periods = ofType(deck, 2);
  ASSERT_EQ(periods.size(), 1u);
  int total = 0, count = 0;
  // Durations are read from the type-2 card until the first non-positive field. Exactly two must
  // be present, and each after the first must be at least 15.
  for (int i = 1; i <= 9 && periods[0].d[i] > 0; ++i, ++count) {
    total += periods[0].d[i];
    if (i > 1) {
      EXPECT_GE(periods[0].d[i], 15);
    }
  }
  EXPECT_EQ(count, 2); // the writer composes demand for periods 1 and 2
  for (const Card &c : ofType(deck, 3))
    for (int i : {2, 3})
      EXPECT_TRUE(c.d[i] >= 1000 && c.d[i] <= 99999) << c.d[i];
  const auto plans = ofType(deck, 50);
  ASSERT_EQ(plans.size(), 1u);
  // The type-50 plan's d[3] must be at least the larger of 600 and the summed durations. For
  // durations 300 and 400 it must be at least 700.
  EXPECT_GE(plans[0].d[3], std::max(600, total));
  // Each type-52 card adds phase d[3] to node d[2]. Type-51 d[3] must equal that node's distinct
  // phase count, and type-53 cards may name only such phases.
  std::map<int, std::set<int>> phases;
  for (const Card &c : ofType(deck, 52)) {
    phases[c.d[2]].insert(c.d[3]);
    EXPECT_GE(c.d[4], 10);
    EXPECT_TRUE(c.d[5] >= 20 && c.d[5] <= 60);
    EXPECT_LE(c.d[6], 50);
  }
  for (const Card &c : ofType(deck, 51))
    EXPECT_EQ(static_cast<int>(phases[c.d[2]].size()), c.d[3]) << "node " << c.d[2];
  for (const Card &c : ofType(deck, 53))
    EXPECT_TRUE(phases[c.d[2]].count(c.d[3])) << "node " << c.d[2] << " phase " << c.d[3];
  std::set<int> sources;
  for (const Card &c : ofType(deck, 4))
    if (c.d[2] >= 50)
      sources.insert(c.d[2]);
  // Type-60 pairs of d[1] and d[2] must be unique and equal every pair of counted period and
  // source node. Here the source nodes are the type-4 d[2] values of 50 or more. For each card,
  // d[4] plus d[5] may not exceed 100.
  std::set<std::pair<int, int>> demand;
  for (const Card &c : ofType(deck, 60)) {
    EXPECT_TRUE(demand.insert({c.d[1], c.d[2]}).second);
    EXPECT_LE(c.d[4] + c.d[5], 100);
  }
  std::set<std::pair<int, int>> expected;
  for (int p = 1; p <= count; ++p)
    for (int n : sources)
      expected.insert({p, n});
  EXPECT_EQ(demand, expected);
}

TEST_P(ShippedTemplate, WrittenDeckKeepsTheTemplateButTheWindowValues) {
  SimInputTexts texts;
  texts.segmentLength = "80";
  texts.laneWidth = "3";
  texts.w90 = "3.6";
  texts.percentLeft = "0";
  texts.percentDirect = "100";
  texts.percentRight = "0";
  texts.grade = "4";
  texts.phaseCount = "2";
  texts.upPhaseCount = "4";
  texts.downPhaseCount = "4";
  texts.upOffset = "10";
  texts.downOffset = "20";
  analysis::fixture::fillGrids(texts, {"25", "3", "2"});
  texts.demand = "1500";
  // The texts are converted for the parameter's case and must not be refused. They are then
  // composed into a deck over the template, and every line of that deck must fit.
  const auto conversion = convertSimInputs(texts, GetParam().simCase);
  ASSERT_FALSE(conversion.refusal);
  std::istringstream in(readText(GetParam().file));
  const auto composed = composeSimInput(in, GetParam().simCase, conversion.values);
  ASSERT_EQ(composed.tooLongLine, 0);
  const Deck written = parseDeck(composed.text);
  ASSERT_EQ(written.cards.back().d[0], 99);
  // Type-17 cards of the segment keep every field but the length.
  const std::set<int> segment =
      GetParam().simCase == SimCase::Isolated ? std::set<int>{5, 6} : std::set<int>{5, 6, 7};
  for (const Card &c : ofType(deck, 17)) {
    const auto after = ofLink(written, 17, c.d[1]);
    ASSERT_EQ(after.size(), 1u);
    CardFields expected = c.d;
    // Only the segment links' type-17 cards change, and only in d[2], which takes the typed length
    // 80. Every other field, and every other link, must match the template.
    if (segment.count(c.d[1]))
      expected[2] = 80;
    EXPECT_EQ(after[0].d, expected);
  }
  const auto grades = ofType(written, 30);
  if (GetParam().simCase == SimCase::Isolated) {
    ASSERT_EQ(grades.size(), 1u);
    EXPECT_EQ(grades[0].d, (CardFields{30, 5, 40, 0, 80}));
  }
  // The isolated case writes 2 type-52 cards, for two phases. The affected case writes 8, four
  // upstream and four downstream.
  EXPECT_EQ(ofType(written, 52).size(), GetParam().simCase == SimCase::Isolated ? 2u : 8u);
}

INSTANTIATE_TEST_SUITE_P(Decks, ShippedTemplate,
                         testing::Values(TemplateCase{"motor1.txt", SimCase::Isolated},
                                         TemplateCase{"motor2.txt", SimCase::Affected}),
                         [](const auto &info) {
                           // Names the instances motor1 and motor2 from the first six characters
                           // of the file name.
                           return std::string(info.param.file).substr(0, 6);
                         });

// What the writer needs of each template.

TEST(Motor1Template, HoldsTheCardsTheIsolatedCaseReplaces) {
  const Deck deck = parseDeck(readText("motor1.txt"));
  for (int link : {5, 6}) {
    EXPECT_EQ(ofLink(deck, 17, link).size(), 1u);
    EXPECT_EQ(ofLink(deck, 23, link).size(), 1u);
    // Each of links 5 and 6 needs a type-19 card whose d[5] is 1, because .at(0) throws when there
    // is none.
    EXPECT_EQ(ofLink(deck, 19, link).at(0).d[5], 1); // a motorcycle lane, lane 7
  }
  EXPECT_EQ(ofLink(deck, 25, 5).size(), 1u);
  EXPECT_EQ(ofType(deck, 30).size(), 1u);
  EXPECT_EQ(ofType(deck, 51).size(), 1u);
  EXPECT_EQ(ofType(deck, 51).at(0).d[2], 1); // node 1
  EXPECT_GE(ofType(deck, 52).size(), 1u);
  // Among link 5's type-18 cards with d[2] of at most 6, some field in d[3..6] must equal 2, 4 and
  // 6 in turn.
  for (int t : {2, 4, 6}) { // left, through and right from link 5's lanes 1 to 6
    bool lane = false;
    for (const Card &l : ofLink(deck, 18, 5))
      lane |= l.d[2] <= 6 && std::count(l.d.begin() + 3, l.d.begin() + 7, t) > 0;
    EXPECT_TRUE(lane) << t;
  }
}

TEST(Motor2Template, HoldsTheCardsTheAffectedCaseReplacesAndTheChains) {
  const Deck deck = parseDeck(readText("motor2.txt"));
  for (int link : {5, 6, 7}) {
    EXPECT_EQ(ofLink(deck, 17, link).size(), 1u);
    EXPECT_EQ(ofLink(deck, 23, link).size(), 1u);
  }
  for (int link : {5, 6})
    EXPECT_EQ(ofLink(deck, 25, link).size(), 1u);
  std::set<int> signalNodes;
  for (const Card &c : ofType(deck, 51))
    signalNodes.insert(c.d[2]);
  EXPECT_EQ(signalNodes, (std::set<int>{1, 2}));
  // The two type-51 cards must appear in ascending node order, node 1 before node 2.
  EXPECT_LT(ofType(deck, 51).at(0).d[2], ofType(deck, 51).at(1).d[2]);
  // Chains 5 6 7 and 8 9 10 on lane 7, which every link of them has.
  std::map<int, std::vector<int>> chains;
  // Type-49 cards list chain d[1] through its links d[2] in deck order. Each must name 7 in d[3],
  // have a type-19 card with d[5] equal to 1, and have a type-23 card whose d[6] is at least 10.
  for (const Card &c : ofType(deck, 49)) {
    chains[c.d[1]].push_back(c.d[2]);
    EXPECT_EQ(c.d[3], 7);
    EXPECT_EQ(ofLink(deck, 19, c.d[2]).at(0).d[5], 1) << c.d[2];
    EXPECT_GE(ofLink(deck, 23, c.d[2]).at(0).d[6], 10) << c.d[2];
  }
  EXPECT_EQ(chains[1], (std::vector<int>{5, 6, 7}));
  EXPECT_EQ(chains[2], (std::vector<int>{8, 9, 10}));
}

} // namespace
