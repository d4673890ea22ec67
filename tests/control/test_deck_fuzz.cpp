// Random decks and random changes of the sample deck, read as the first run reads them: each is
// read cleanly or refused with its lines, and none writes outside a table (index checks and
// packed-field checks abort the test if one does; the sanitizer build runs it too).
// Then whole runs of changed decks (the sample deck and the two templates) by the drovik program
// itself: swept fields, swept receiving nodes and turn-variant shares, and random changes of the
// network's shape. It never ends by a signal, a normal end leaves every run's report and a
// refusal ends with its message.
#include "support/sample_deck.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

namespace drovik {
namespace {

using testing::DeckReader;
using testing::Lines;

constexpr int kTypes[] = {4,  5,  6,  7,  8,  15, 16, 17, 18, 19, 20, 21, 22, 23, 24,
                          25, 26, 27, 28, 29, 30, 33, 34, 49, 50, 51, 52, 53, 60};

constexpr int kEdges[] = {-9999, -1,    0,     1,     2,     3,     4,     5,    6,    7,
                          8,     9,     10,    15,    16,    20,    21,    30,   49,   50,
                          51,    53,    54,    90,    91,    99,    100,   101,  200,  201,
                          303,   304,   305,   600,   999,   1000,  2400,  3048, 3049, 9000,
                          9999,  24000, 24001, 30457, 30458, 30487, 30488, 99999};

class DeckFuzz : public ::testing::Test {
protected:
  static void SetUpTestSuite() { reader_ = new DeckReader(); }
  static void TearDownTestSuite() { delete reader_; }

  int field() {
    switch (rng_() % 4) {
    case 0:
      return kEdges[rng_() % std::size(kEdges)];
    case 1:
      return int(rng_() % 12);
    case 2:
      return int(rng_() % 120) - 10;
    default:
      return int(rng_() % 109999) - 9999;
    }
  }
  std::size_t pick(std::size_t n) { return rng_() % n; }

  std::array<int, kCardFields> randomCard() {
    std::array<int, kCardFields> d{};
    d[0] = kTypes[pick(std::size(kTypes))];
    for (std::size_t k = 1; k < d.size(); ++k)
      d[k] = rng_() % 3 == 0 ? 0 : field();
    if (rng_() % 2 == 0) // mostly a link or line of the sample deck
      d[1] = 1 + int(pick(8));
    return d;
  }

  // One change of a deck; the first card (type 1) and the end card stay in place.
  void change(Lines &deck) {
    const std::size_t inner = deck.size() - 2;
    const std::size_t i = 1 + pick(inner);
    switch (rng_() % 5) {
    case 0: { // a field of a card
      Card c = parseCard(deck[i]);
      c.d[1 + pick(kCardFields - 1)] = field();
      deck[i] = echoLine(c.d);
      break;
    }
    case 1:
      deck.erase(deck.begin() + long(i));
      break;
    case 2:
      deck.insert(deck.begin() + long(i), deck[i]);
      break;
    case 3:
      std::swap(deck[i], deck[1 + pick(inner)]);
      break;
    default:
      deck.insert(deck.begin() + long(i), echoLine(randomCard()));
    }
  }

  // Refused: status 1 and the lines of the refusal; read: status 0.
  void expectReadOrRefused(const Lines &deck) {
    DeckReader::Result r = reader_->read(deck);
    ASSERT_TRUE(r.status == 0 || r.status == 1) << testing::text(deck);
    if (r.status == 1) {
      ++refused_;
      EXPECT_FALSE(r.console.empty() && r.report.empty()) << testing::text(deck);
    }
  }

  std::mt19937 rng_{19790101};
  int refused_ = 0;
  static inline DeckReader *reader_ = nullptr;
};

TEST_F(DeckFuzz, ChangedSampleDecksAreReadOrRefused) {
  const Lines sample = testing::sampleDeck();
  constexpr int kDecks = 2000;
  for (int n = 0; n < kDecks; ++n) {
    Lines deck = sample;
    for (int k = 1 + int(pick(3)); k > 0; --k)
      change(deck);
    expectReadOrRefused(deck);
  }
  EXPECT_GT(refused_, kDecks / 4);
  EXPECT_LT(refused_, kDecks * 9 / 10);
}

TEST_F(DeckFuzz, RandomDecksAreReadOrRefused) {
  const Lines head = {testing::card({1, 2, 0, 1, 1}), testing::card({2, 300, 300}),
                      testing::card({3, 0, 1000, 2000})};
  for (int n = 0; n < 1000; ++n) {
    Lines deck = head;
    for (int k = 10 + int(pick(60)); k > 0; --k)
      deck.push_back(echoLine(randomCard()));
    deck.push_back(testing::card({99}));
    expectReadOrRefused(deck);
  }
}

// --- Whole runs ---------------------------------------------------------------------------------

namespace fs = std::filesystem;

constexpr int kSettling = 300;            // s the engine adds after the last period
constexpr long kMostSimulatedTime = 1300; // s over all runs: a dearer deck is only read

Lines loadFile(const fs::path &file) {
  std::ifstream in(file);
  return loadDeck(in);
}

// A template made cheap to run: two runs of two short periods. The cards keep their shape.
Lines quick(Lines deck) {
  for (std::string &line : deck) {
    Card c = parseCard(line);
    if (c.bad != 0)
      continue;
    if (c.d[0] == 1)
      c.d[3] = 2;
    else if (c.d[0] == 2)
      c.d = {2, 60, 60};
    else
      continue;
    line = echoLine(c.d);
  }
  return deck;
}

// Simulated seconds of a deck, over all its runs.
long simulatedTime(const Lines &deck) {
  long runs = -1, periods = 0;
  for (const std::string &line : deck) {
    const Card c = parseCard(line);
    if (c.bad != 0) // refused when read
      continue;
    if (c.d[0] == 1 && runs < 0)
      runs = c.d[3] > 30 ? 1 : c.d[3]; // more than 30 is refused in the first run
    if (c.d[0] == 2)
      for (std::size_t k = 1; k < kCardFields; ++k)
        periods += std::max(c.d[k], 0);
    if (c.d[0] == 99)
      break;
  }
  return std::max(runs, 1L) * (periods + kSettling);
}

std::string readText(const fs::path &file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string trimmed(const std::string &line) {
  const std::size_t first = line.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : line.substr(first);
}

std::string lastLine(const Lines &lines) {
  for (auto it = lines.rbegin(); it != lines.rend(); ++it)
    if (!trimmed(*it).empty())
      return trimmed(*it);
  return {};
}

bool startsWithAny(const std::string &line, std::initializer_list<const char *> starts) {
  return std::any_of(starts.begin(), starts.end(),
                     [&](const char *s) { return line.starts_with(s); });
}

// A console line that the engine writes on its way: the first card's notes, run and progress.
bool routineConsoleLine(const std::string &line) {
  return startsWithAny(line, {"metric unit is used", "British unit is used", "original input file",
                              "input file will not", "****CASE=", "Simulation Time="});
}

// A report line that a run's report or the card echo can end with.
bool routineReportLine(const std::string &line) {
  return line.empty() || (line[0] >= '0' && line[0] <= '9') || line[0] == '-' ||
         startsWithAny(line, {"****", "CHECK=", "Average ", "Level of service", "CAUTION",
                              "WARNING", "LOS", "Link Lane"});
}

struct ProgramRun {
  int signal = 0; // the signal that ended it, 0 when it exited
  int status = -1;
  Lines console, report;
};

ProgramRun runProgram(const fs::path &folder, const Lines &deck) {
  std::ofstream(folder / "komb.txt", std::ios::binary) << testing::text(deck);
  fs::remove(folder / "kombout.txt");
  const pid_t child = ::fork();
  if (child == 0) {
    if (::chdir(folder.c_str()) != 0 || !std::freopen("console.txt", "w", stdout))
      ::_exit(127);
    ::alarm(600); // a run that never ends shows as a signal
    ::execl(DROVIK_BINARY, DROVIK_BINARY, static_cast<char *>(nullptr));
    ::_exit(127);
  }
  int raw = 0;
  ::waitpid(child, &raw, 0);
  ProgramRun r;
  if (WIFSIGNALED(raw))
    r.signal = WTERMSIG(raw);
  else
    r.status = WEXITSTATUS(raw);
  r.console = testing::splitLines(readText(folder / "console.txt"));
  r.report = testing::splitLines(readText(folder / "kombout.txt"));
  return r;
}

long count(const Lines &lines, const std::string &text) {
  return std::count_if(lines.begin(), lines.end(),
                       [&](const std::string &l) { return l.find(text) != std::string::npos; });
}

// The bases of the whole runs: the sample deck and the two templates, made cheap to run.
const std::vector<Lines> &baseDecks() {
  static const std::vector<Lines> bases = [] {
    const fs::path data = DROVIK_DATA_DIR;
    return std::vector<Lines>{quick(testing::sampleDeck()), quick(loadFile(data / "motor1.txt")),
                              quick(loadFile(data / "motor2.txt"))};
  }();
  return bases;
}

void setField(Lines &deck, std::size_t i, std::size_t field, int value) {
  Card c = parseCard(deck[i]);
  c.d[field] = value;
  deck[i] = echoLine(c.d);
}

// One field of the sweep: a base deck, a card of it and the value one of its fields gets.
struct FieldChange {
  std::size_t base, card, field;
  int value;
};

// Every field D2..D10 of the first card of every data type of every base deck. A field the card
// uses (up to one past its last nonzero field) takes 0, -1, the largest five-digit value, one
// above and one below the value it holds, one of the bounds of the card types and a length of
// 30487 m (the longest that converts to five digits of feet); a field past those takes -1 and
// the largest value.
std::vector<FieldChange> fieldSweep() {
  std::vector<FieldChange> sweep;
  const std::vector<Lines> &bases = baseDecks();
  for (std::size_t b = 0; b < bases.size(); ++b) {
    std::vector<int> typesSeen;
    for (std::size_t i = 0; i < bases[b].size(); ++i) {
      const Card c = parseCard(bases[b][i]);
      const int type = c.d[0];
      if (c.bad != 0 || type == 0 || type == 99 ||
          std::find(typesSeen.begin(), typesSeen.end(), type) != typesSeen.end())
        continue;
      typesSeen.push_back(type);
      std::size_t used = 1;
      for (std::size_t f = 1; f < kCardFields; ++f)
        if (c.d[f] != 0)
          used = f + 1;
      for (std::size_t f = 1; f < kCardFields; ++f) {
        const int held = c.d[f];
        const int edge = kEdges[sweep.size() % std::size(kEdges)];
        const std::vector<int> values =
            f <= used ? std::vector<int>{0, -1, 99999, held + 1, held - 1, edge, 30487}
                      : std::vector<int>{-1, 99999};
        for (int value : values)
          if (value != held)
            sweep.push_back({b, i, f, value});
      }
    }
  }
  return sweep;
}

// The nodes that the link cards (type 4) of a deck name, and 0 for none.
std::vector<int> nodesOf(const Lines &deck) {
  std::vector<int> nodes{0};
  for (const std::string &line : deck) {
    const Card c = parseCard(line);
    for (int node : {c.d[2], c.d[3]})
      if (c.bad == 0 && c.d[0] == 4 && std::find(nodes.begin(), nodes.end(), node) == nodes.end())
        nodes.push_back(node);
  }
  return nodes;
}

// The first card of a data type for a link, deck.size() when there is none.
std::size_t linkCard(const Lines &deck, int type, int link) {
  for (std::size_t i = 0; i < deck.size(); ++i) {
    const Card c = parseCard(deck[i]);
    if (c.bad == 0 && c.d[0] == type && c.d[1] == link)
      return i;
  }
  return deck.size();
}

// A change of the network's shape: the receiving node of a movement of a link (type 5, D3..D9)
// or the share of the variant of a turn type of a link (type 26, D3..D9 for turn types 1..7).
struct ShapeChange {
  std::size_t base;
  int type, link;
  std::size_t field;
  int value;
};

constexpr int kVariantPercent = 50; // both the turn and its variant are drawn

// Every receiving node of every type-5 card of every base deck set in turn to every node of its
// network and to none; and on every link with turning percentages the variant of each turn type
// given a share of its own.
std::vector<ShapeChange> shapeSweep() {
  std::vector<ShapeChange> sweep;
  const std::vector<Lines> &bases = baseDecks();
  for (std::size_t b = 0; b < bases.size(); ++b) {
    const std::vector<int> nodes = nodesOf(bases[b]);
    for (const std::string &line : bases[b]) {
      const Card c = parseCard(line);
      if (c.bad != 0)
        continue;
      if (c.d[0] == 5)
        for (std::size_t f = 2; f <= 8; ++f)
          for (int node : nodes)
            if (node != c.d[f])
              sweep.push_back({b, 5, c.d[1], f, node});
      if (c.d[0] == 25)
        for (std::size_t f = 2; f <= 8; ++f)
          sweep.push_back({b, 26, c.d[1], f, kVariantPercent});
    }
  }
  return sweep;
}

Lines changedDeck(const ShapeChange &change) {
  Lines deck = baseDecks()[change.base];
  std::size_t i = linkCard(deck, change.type, change.link);
  if (i == deck.size()) { // a link without variant shares: its type-26 card after its type 25
    i = linkCard(deck, 25, change.link) + 1;
    deck.insert(deck.begin() + long(i), testing::card({26, change.link}));
  }
  setField(deck, i, change.field, change.value);
  return deck;
}

class WholeRunFuzz : public ::testing::TestWithParam<int> {
protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() /
              ("deck-fuzz-" + std::to_string(::getpid()) + "-" + std::to_string(GetParam()));
    fs::create_directories(folder_);
    rng_.seed(20240 + unsigned(GetParam()));
  }
  void TearDown() override { fs::remove_all(folder_); }

  std::size_t pick(std::size_t n) { return rng_() % n; }

  // The field values of the sweep: bounds of every card type, each side of the value the card
  // holds, zero, negatives and the largest five-digit values.
  int sweepValue(int held) {
    switch (rng_() % 3) {
    case 0:
      return kEdges[pick(std::size(kEdges))];
    case 1:
      return held + int(pick(3)) - 1;
    default: {
      static constexpr int kExtremes[] = {0, -1, -9999, 99999, 99998, 9999, 10000};
      return kExtremes[pick(std::size(kExtremes))];
    }
    }
  }

  std::size_t cardOfType(const Lines &deck, int type) {
    std::vector<std::size_t> found;
    for (std::size_t i = 0; i < deck.size(); ++i)
      if (parseCard(deck[i]).d[0] == type)
        found.push_back(i);
    return found.empty() ? deck.size() : found[pick(found.size())];
  }

  // A node the deck's links could meet: none, an internal node, a source node.
  int someNode() {
    static constexpr int kNodes[] = {0, 0, 1, 2, 50, 51, 52, 53, 54, 55};
    return kNodes[pick(std::size(kNodes))];
  }

  // Changes of the network's shape: receiving nodes, lane movements, two-stage turns, and the
  // longest links, which vehicles enter from a junction.
  void changeShape(Lines &deck) {
    switch (rng_() % 5) {
    case 0: { // a receiving node of type 5
      const std::size_t i = cardOfType(deck, 5);
      if (i < deck.size())
        setField(deck, i, 2 + pick(7), someNode());
      break;
    }
    case 1: { // a movement code of a lane
      const std::size_t i = cardOfType(deck, 18);
      if (i < deck.size())
        setField(deck, i, 3 + pick(4), int(pick(16)));
      break;
    }
    case 2: { // a lane card more or less
      const std::size_t i = cardOfType(deck, 18);
      if (i == deck.size())
        break;
      if (rng_() % 2 == 0)
        deck.erase(deck.begin() + long(i));
      else
        deck.insert(deck.begin() + long(i) + 1,
                    testing::card({18, parseCard(deck[i]).d[1], 1 + int(pick(7)), 1 + int(pick(15)),
                                   int(pick(16))}));
      break;
    }
    case 3: {
      static constexpr int kLongest[] = {30457, 30458, 30484, 30487};
      const std::size_t i = cardOfType(deck, 17);
      if (i < deck.size())
        setField(deck, i, 2, kLongest[pick(std::size(kLongest))]);
      break;
    }
    default: { // two-stage left turns of motorcycles asked for on a link, with waiting areas
      const std::size_t i = cardOfType(deck, 15);
      if (i == deck.size())
        break;
      const int link = parseCard(deck[i]).d[1];
      deck.insert(deck.begin() + long(i) + 1, testing::card({16, link, 0, 1}));
      const std::size_t end = deck.size() - 1;
      deck.insert(deck.begin() + long(end),
                  testing::card({34, link, 1 + int(pick(5)), int(pick(30)), int(pick(30))}));
      const std::size_t legs = cardOfType(deck, 5);
      if (legs < deck.size() && rng_() % 2 == 0) // and the legs the turns wait on and go on from
        setField(deck, legs, 2 + pick(7), someNode());
    }
    }
  }

  // One change: a field of any card but the end card, or the shape of the network.
  void change(Lines &deck) {
    if (rng_() % 3 == 0)
      return changeShape(deck);
    std::size_t i = pick(deck.size());
    while (parseCard(deck[i]).d[0] == 99 || parseCard(deck[i]).bad != 0 ||
           parseCard(deck[i]).d[0] == 0)
      i = pick(deck.size());
    const std::size_t field = 1 + pick(kCardFields - 1);
    setField(deck, i, field, sweepValue(parseCard(deck[i]).d[field]));
  }

  // A run that ends normally has found a receiving lane for every vehicle, unless
  // `laneLookupsMayFail`.
  void expectEndsSoundly(const Lines &deck, bool laneLookupsMayFail = false) {
    const long cost = simulatedTime(deck);
    if (cost > kMostSimulatedTime) { // read only, as the first run reads it
      ++onlyRead_;
      const DeckReader::Result r = reader_.read(deck);
      EXPECT_TRUE(r.status == 0 || r.status == 1) << testing::text(deck);
      return;
    }
    const ProgramRun r = runProgram(folder_, deck);
    ASSERT_EQ(r.signal, 0) << "ended by signal " << r.signal << "\n" << testing::text(deck);
    ASSERT_TRUE(r.status == 0 || r.status == 1) << r.status << "\n" << testing::text(deck);
    if (r.status == 0) {
      const int runs = parseCard(deck[0]).d[3];
      EXPECT_EQ(count(r.report, "****CASE="), runs) << testing::text(deck);
      // A vehicle that found no receiving lane is written into kombout.txt.
      if (!laneLookupsMayFail) {
        EXPECT_EQ(count(r.report, "ERROR NGET=0"), 0) << testing::text(deck);
      }
      if (runs >= 2) {
        EXPECT_EQ(count(r.report, "****Summary of LINK/LANE Statistics****"), 1)
            << testing::text(deck);
      }
      return;
    }
    ++refused_;
    const std::string console = lastLine(r.console), report = lastLine(r.report);
    EXPECT_TRUE((!console.empty() && !routineConsoleLine(console)) ||
                (!report.empty() && !routineReportLine(report)))
        << "no stop message: console ends \"" << console << "\", kombout.txt ends \"" << report
        << "\"\n"
        << testing::text(deck);
  }

  fs::path folder_;
  std::mt19937 rng_;
  DeckReader reader_;
  int refused_ = 0, onlyRead_ = 0;
};

constexpr int kShards = 8;
#ifdef DROVIK_SANITIZED
constexpr std::size_t kSweepStride = 10; // a tenth of the sweep, and fewer shape changes
constexpr int kShapeDecksPerShard = 10;
#else
constexpr std::size_t kSweepStride = 1;
constexpr int kShapeDecksPerShard = 40;
#endif

TEST_P(WholeRunFuzz, SweptFieldsEndWithReportsOrTheirReason) {
  const std::vector<Lines> &bases = baseDecks();
  for (const Lines &base : bases)
    ASSERT_GT(base.size(), 20u);
  const std::vector<FieldChange> sweep = fieldSweep();
  ASSERT_GT(sweep.size(), 2000u); // every field of the 66 card types of the bases
  int decks = 0;
  for (std::size_t n = std::size_t(GetParam()) * kSweepStride;
       n < sweep.size() && !HasFatalFailure(); n += kShards * kSweepStride, ++decks) {
    const FieldChange &c = sweep[n];
    Lines deck = bases[c.base];
    setField(deck, c.card, c.field, c.value);
    expectEndsSoundly(deck);
  }
  EXPECT_GT(refused_, decks / 10);
}

TEST_P(WholeRunFuzz, ChangedShapesEndWithReportsOrTheirReason) {
  const std::vector<Lines> &bases = baseDecks();
  for (int n = 0; n < kShapeDecksPerShard && !HasFatalFailure(); ++n) {
    Lines deck = bases[std::size_t(n) % bases.size()];
    changeShape(deck);
    if (rng_() % 2 == 0)
      change(deck);
    // Two-stage turns asked for on a link whose waiting link has no waiting area leave their
    // motorcycles without a receiving lane: the run writes so and goes on.
    expectEndsSoundly(deck, true);
  }
  // Most changes still give a deck that runs, and some are refused.
  EXPECT_GT(refused_, 0);
  EXPECT_LT(refused_ + onlyRead_, kShapeDecksPerShard * 9 / 10);
}

TEST_P(WholeRunFuzz, SweptNodesAndVariantsEndWithReportsOrTheirReason) {
  const std::vector<ShapeChange> sweep = shapeSweep();
  ASSERT_GT(sweep.size(), 900u); // the 16 type-5 and 30 type-25 cards of the bases
  int decks = 0;
  for (std::size_t n = std::size_t(GetParam()) * kSweepStride;
       n < sweep.size() && !HasFatalFailure(); n += kShards * kSweepStride, ++decks)
    expectEndsSoundly(changedDeck(sweep[n]));
  // Some shapes are refused, and most run.
  EXPECT_GT(refused_, 0);
  EXPECT_LT(refused_, decks * 9 / 10);
}

INSTANTIATE_TEST_SUITE_P(Shards, WholeRunFuzz, ::testing::Range(0, kShards));

} // namespace
} // namespace drovik
