#include "control/card_reader.h"

#include "control/cards.h"
#include "control/engine_state.h"
#include "control/legs.h"
#include "control/line_writer.h"
#include "control/link_order.h"
#include "control/messages.h"
#include "control/network_build.h"

#include <string>

namespace drovik {

namespace {

// Writes one console line for a type whose cards are refused whatever their values.
[[noreturn]] void refuseType(EngineState &st, const char *text) {
  refuse(st, {FreeLine(text).str()});
}

void refuseTypes9To14(EngineState &st) {
  refuseType(st, "ERROR: TYPE 9,10,11,12,13,& 14 data not allowed");
}
void refuseType31(EngineState &st) { refuseType(st, "ERROR:TYPE 31 data not allowed"); }
void refuseType32(EngineState &st) { refuseType(st, "ERROR:TYPE 32 DATA SHOULD NOT BE USED"); }
void refuseTypes35To48(EngineState &st) {
  refuseType(st, "ERROR: TYPE 35 through Type 49 data are not allowed");
}
void refuseTypes54To59(EngineState &st) {
  refuseType(st, "ERROR: DATA TYPE 53 through 59 are not allowed");
}

} // namespace

// The refused blocks are tested as ranges before the switch so that they need no case each; any
// type matching neither a range nor a case (0, 99, 61 and above) gets nullptr, and READIN then
// skips the card.
CardHandler handlerFor(int type) {
  if (type >= 9 && type <= 14)
    return refuseTypes9To14;
  if (type >= 35 && type <= 48)
    return refuseTypes35To48;
  if (type >= 54 && type <= 59)
    return refuseTypes54To59;
  switch (type) {
  case 1:
    return cardType1;
  case 2:
    return cardType2;
  case 3:
    return cardType3;
  case 4:
    return cardType4;
  case 5:
    return cardType5;
  case 6:
    return cardType6;
  case 7:
    return cardType7;
  case 8:
    return cardType8;
  case 15:
    return cardType15;
  case 16:
    return cardType16;
  case 17:
    return cardType17;
  case 18:
    return cardType18;
  case 19:
    return cardType19;
  case 20:
    return cardType20;
  case 21:
    return cardType21;
  case 22:
    return cardType22;
  case 23:
    return cardType23;
  case 24:
    return cardType24;
  case 25:
    return cardType25;
  case 26:
    return cardType26;
  case 27:
    return cardType27;
  case 28:
    return cardType28;
  case 29:
    return cardType29;
  case 30:
    return cardType30;
  case 31:
    return refuseType31;
  case 32:
    return refuseType32;
  case 33:
    return cardType33;
  case 34:
    return cardType34;
  case 49:
    return cardType49;
  case 50:
    return cardType50;
  case 51:
    return cardType51;
  case 52:
    return cardType52;
  case 53:
    return cardType53;
  case 60:
    return cardType60;
  default:
    return nullptr;
  }
}

namespace {

// The card on line index + 1 of the deck; the run stops at the end of the deck or at a field that
// is not a number.
Card cardAt(EngineState &st, std::size_t index) {
  // An index past the last line means no type-99 card was met; LINES READ reports the deck's whole
  // line count.
  if (index >= st.deck.size())
    refuse(st, {FreeLine("ERROR: END OF FILE komb.txt BEFORE TYPE 99 DATA").str(),
                FreeLine("       LINES READ=").integer((long long)st.deck.size()).str()});
  const std::string &line = st.deck[index];
  Card card = parseCard(line);
  if (card.bad != 0) {
    // `bad` is 1-based while k indexes the column tables. For bad = 3: first = 9 + 1 = 10 and last
    // = 9 + 5 = 14, so columns 10-14 are quoted. A bad field always starts inside the line,
    // because parseCard reads a field beyond the line's end as empty, which is 0. substr shortens
    // the quote where the line ends.
    int k = card.bad - 1;
    int first = kFieldStart[k] + 1, last = kFieldStart[k] + kFieldWidth[k];
    std::string held = line.substr(std::size_t(first - 1), std::size_t(last - first + 1));
    std::string where = "       FIELD D" + std::to_string(card.bad) + " (COLUMNS " +
                        std::to_string(first) + "-" + std::to_string(last) + ") HOLDS: \"" + held +
                        "\"";
    refuse(st, {FreeLine("ERROR: UNREADABLE FIELD IN komb.txt LINE=").integer(int(index) + 1).str(),
                FreeLine(where).str()});
  }
  // 1-based, as in the LINE= message above.
  st.cardLine = int(index) + 1;
  return card;
}

// Reading state and defaults at the start of every reading (the tables themselves were put back
// to their initial values by INITRN).
void startReading(EngineState &st) {
  // Every run reads the deck again from its first line, so these counters and defaults go back to
  // their starting values and the card budget is refilled before any card is read.
  st.MAXLNK = 200;
  st.MRPT = 1;
  st.NLINK = 0;
  st.NBUSL = 0;
  st.NPLAN = 0;
  st.ITSUM = 0;
  st.periodCount = 0;
  st.IPRINT = 0;
  st.type2Count = 0;
  st.type15Count = 0;
  storeCardDefaults(st);
  st.cardBudget = kCardBudget;
}

// A type-1 card with D3 = 1 switches the echo on for the rest of this reading, and startReading
// switches it off again. Lines are written only while ICASE is 1, so the readings of later runs
// add nothing to the report.
void echoCard(EngineState &st) {
  if (st.IDATA(1) == 1 && st.IDATA(3) == 1)
    st.IPRINT = 1;
  if (st.IPRINT != 1 || st.ICASE != 1)
    return;
  std::array<int, kCardFields> d{};
  for (int k = 1; k <= kCardFields; ++k)
    d[std::size_t(k - 1)] = st.IDATA(k);
  writeLine(st, To::report, echoLine(d));
}

} // namespace

// getline drops the LF, and the CR of a CR LF ending is removed by hand. The BOM is looked for
// only at the start of the first line.
std::vector<std::string> loadDeck(std::istream &in) {
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r')
      line.pop_back();
    lines.push_back(std::move(line));
  }
  if (!lines.empty() && lines[0].starts_with("\xEF\xBB\xBF"))
    lines[0].erase(0, 3);
  return lines;
}

// Example: " -1 2" skips its blanks, takes the sign, then the digits 1 and 2, giving -12. An empty
// or all-blank field gives 0. "+" alone, a second sign, and a sign after a digit ("1-2") all give
// nullopt.
std::optional<int> parseField(std::string_view text) {
  int sign = 1;
  bool seenSign = false, seenDigit = false;
  int value = 0;
  for (char c : text) {
    if (c == ' ')
      continue;
    if ((c == '-' || c == '+') && !seenSign && !seenDigit) {
      seenSign = true;
      sign = c == '-' ? -1 : 1;
    } else if (c >= '0' && c <= '9') {
      seenDigit = true;
      value = value * 10 + (c - '0'); // at most five characters: no overflow
    } else {
      return std::nullopt;
    }
  }
  if (seenSign && !seenDigit)
    return std::nullopt;
  return sign * value;
}

Card parseCard(std::string_view line) {
  Card card;
  // A field that starts past the line end stays empty and reads as 0, and a field cut by the line
  // end is read as far as it goes, so short lines are accepted. At the first bad field the later d
  // values stay 0.
  for (int k = 0; k < kCardFields; ++k) {
    std::string_view field;
    if (std::size_t(kFieldStart[k]) < line.size())
      field = line.substr(std::size_t(kFieldStart[k]), std::size_t(kFieldWidth[k]));
    std::optional<int> value = parseField(field);
    if (!value) {
      card.bad = k + 1;
      return card;
    }
    card.d[std::size_t(k)] = *value;
  }
  return card;
}

// D1 gets four columns and D2..D10 five each, the same layout the reader parses.
std::string echoLine(const std::array<int, kCardFields> &d) {
  std::string line = fmtI(d[0], 4);
  for (int k = 1; k < kCardFields; ++k)
    line += fmtI(d[std::size_t(k)], 5);
  return line;
}

// IDATA is 1-based: IDATA(k) takes field k of the card.
void readCard(EngineState &st, std::size_t index) {
  const Card card = cardAt(st, index);
  for (int k = 1; k <= kCardFields; ++k)
    st.IDATA(k) = card.d[std::size_t(k - 1)];
}

// The first card, parsed once with the reader's fixed columns; the type-1 handler of every run
// takes its values from here. Leading blank lines are passed over. It leaves the run tables
// alone (IDATA too): until its first run, a state holds them at their initial values.
void readFirstCard(EngineState &st) {
  // Only lines made entirely of spaces (or empty) count as blank here. READIN itself starts at
  // index 0, where a blank line parses as an all-zero card of type 0, has no handler, and is
  // passed over.
  std::size_t first = 0;
  while (first < st.deck.size() && st.deck[first].find_first_not_of(' ') == std::string::npos)
    ++first;
  Card card; // all zeros for a deck of blank lines
  if (first < st.deck.size())
    card = cardAt(st, first);
  st.ITYPE1 = card.d[0];
  st.IUNIT1 = card.d[1];
  st.IECHO1 = card.d[2];
  st.NCASEX = card.d[3];
  st.MODEL1 = card.d[4];
}

void READIN(EngineState &st) {
  startReading(st);
  for (std::size_t next = 0;; ++next) {
    readCard(st, next);
    echoCard(st);
    int type = st.IDATA(1);
    // The end card is handled before dispatch; handlerFor has no entry for 99.
    if (type == 99) {
      endOfDeck(st);
      break;
    }
    // A type without a handler is still read, echoed and counted against the budget.
    if (CardHandler handler = handlerFor(type))
      handler(st);
    // Every card read costs one of kCardBudget (20000), skipped ones included. When the budget
    // runs out the reading stops without an end card, so endOfDeck is not called and
    // checkPeriodsRead runs in its place.
    if (--st.cardBudget <= 0) {
      checkPeriodsRead(st);
      break;
    }
  }
  // These checks look at the deck as a whole, so they run only after the card loop has ended,
  // whichever way it ended.
  checkLinkCards(st);
  checkSignalPlans(st);
  LEGMOV(st);
  LEGSET(st);
  checkLaneMovements(st);
  checkTurnVariants(st);
}

} // namespace drovik
