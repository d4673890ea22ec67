// Random decks and random changes of the sample deck, read as the first run reads them: each is
// read cleanly or refused with its lines, and none writes outside a table (index checks and
// packed-field checks abort the test if one does; the sanitizer build runs it too).
#include "support/sample_deck.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>

namespace drovik {
namespace {

using testing::DeckReader;
using testing::Lines;

constexpr int kTypes[] = {4,  5,  6,  7,  8,  15, 16, 17, 18, 19, 20, 21, 22, 23, 24,
                          25, 26, 27, 28, 29, 30, 33, 34, 49, 50, 51, 52, 53, 60};

constexpr int kEdges[] = {
    -9999, -1,  0,   1,    2,    3,    4,    5,    6,    7,     8,     9,     10,    15,   16,  20,
    21,    30,  49,  50,   51,   53,   54,   90,   91,   99,    100,   101,   200,   201,  303, 304,
    305,   600, 999, 1000, 2400, 3048, 3049, 9000, 9999, 24000, 24001, 30487, 30488, 99999};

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

} // namespace
} // namespace drovik
