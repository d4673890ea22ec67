/*
 * Reads a link's turn percentages from six packed TRNPCT words of three three-digit fields each.
 * Fields 0..7 hold the cumulative percentages of turn types 1..8, and fields 9..15 hold the
 * variant percentages of turns 1..7. A uniform draw picks the turn through turnType, and
 * lastSharedTurn covers a draw at the top; a second draw may shift the turn to turn + 8.
 */
#include "dynamics/turn_shares.h"

#include "control/engine_state.h"
#include "control/packing.h"

namespace drovik {

namespace {

constexpr int kTurnTypes = 8;
constexpr int kFirstVariantField = 9;
constexpr int kThrough = 4;

// Field f (0-based) of the six share words, three to a word.
int shareField(const EngineState &st, int link, int field) {
  // Field 10, for example, is digit group 2 of word 4.
  return pack::threeDigitField(st.TRNPCT(link, field / 3 + 1), field % 3 + 1);
}

int cumulativePercent(const EngineState &st, int link, int turn) {
  return shareField(st, link, turn - 1);
}

bool below(float u, int percent) { return u < percent * double(0.01f); }

} // namespace

int turnType(const EngineState &st, int link, float u) {
  for (int t = 1; t <= kTurnTypes; ++t)
    if (below(u, cumulativePercent(st, link, t)))
      return t;
  return 0;
}

int lastSharedTurn(const EngineState &st, int link) {
  int last = 0, previous = 0;
  for (int t = 1; t <= kTurnTypes; ++t) {
    const int cumulative = cumulativePercent(st, link, t);
    // A turn whose cumulative equals the one before it has no share.
    if (cumulative > previous)
      last = t;
    previous = cumulative;
  }
  return last != 0 ? last : kThrough;
}

int turnVariant(const EngineState &st, int link, int turn, float u) {
  return below(u, variantPercent(st, link, turn)) ? turn + 8 : turn;
}

int turnPercent(const EngineState &st, int link, int turn) {
  const int before = turn > 1 ? cumulativePercent(st, link, turn - 1) : 0;
  return cumulativePercent(st, link, turn) - before;
}

int variantPercent(const EngineState &st, int link, int turn) {
  return shareField(st, link, kFirstVariantField + turn - 1);
}

} // namespace drovik
