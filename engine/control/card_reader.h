#pragma once
// The card reader: fixed-column cards of komb.txt, the card echo and the dispatch by data type.

#include <array>
#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace drovik {

struct EngineState;

inline constexpr int kCardFields = 10;
// The data type in columns 1-4, then nine five-column fields; columns from 50 on are free.
inline constexpr int kFieldStart[kCardFields] = {0, 4, 9, 14, 19, 24, 29, 34, 39, 44};
inline constexpr int kFieldWidth[kCardFields] = {4, 5, 5, 5, 5, 5, 5, 5, 5, 5};
inline constexpr int kCardColumns = 49;
inline constexpr int kCardBudget = 20000;

// The lines of komb.txt, without their line ends (LF or CR LF) and without a leading UTF-8 BOM.
std::vector<std::string> loadDeck(std::istream &in);

// One field of a card: blanks anywhere are skipped, an empty field is 0, a sign may lead.
// Returns nothing when the field holds any other character.
std::optional<int> parseField(std::string_view text);

// A card read with the format (I4,9I5): D1 in columns 1-4, D2..D10 in five columns each;
// columns after 49 are not read. `bad` is the first unreadable field (1..10), 0 when none.
struct Card {
  std::array<int, kCardFields> d{};
  int bad = 0;
};
Card parseCard(std::string_view line);

// The card as echoed into kombout.txt: (I4,9I5).
std::string echoLine(const std::array<int, kCardFields> &d);

// Reads deck line `index` (0-based) into IDATA; stops the program at the end of the file or on
// an unreadable field.
void readCard(EngineState &st, std::size_t index);

// Parses the first card of the deck (leading blank lines passed over) into ITYPE1, IUNIT1,
// IECHO1, NCASEX and MODEL1, once per execution, before the first run.
void readFirstCard(EngineState &st);

// The handler of each data type; null for the types that are skipped (and for 99, the end).
using CardHandler = void (*)(EngineState &);
CardHandler handlerFor(int type);

// Reads the deck from its first card to the end card; called once per run, after readFirstCard.
void READIN(EngineState &st);

} // namespace drovik
