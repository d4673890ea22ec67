#pragma once
// The engine input komb.txt, written from the template deck of the simulated case with the
// cards that carry the window's inputs replaced.

#include "analysis/sim_cards.h"
#include "analysis/sim_input_values.h"

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>

namespace analysis {

inline constexpr int kMaxTemplateLine = 99; // characters, the line end not counted

// Reads one line up to the next line feed or the end of the file, without the line end (a CR
// before the line feed is dropped too). False only at the end of the file with nothing read, so a
// last line without line feed is still returned.
bool ReadTemplateLine(std::istream &in, std::string &line);

// "motor1.txt" or "motor2.txt".
std::string templateFileName(SimCase simCase);

// What an edition runs a simulation with: the engine program in the data folder, the card rules
// komb.txt is written by and its line end, and whether the analysed lane's row is marked.
struct EngineFiles {
  const char *program = "drovik";
  MakeCardRules makeCardRules = MakeEngineCardRules;
  const char *lineEnd = "\n";
  bool marksAnalysedLane = true;
};

struct ComposedInput {
  std::string text;    // komb.txt, each line ending in a line feed
  int tooLongLine = 0; // 1-based number of a template line over the limit; 0 when none
};

// Copies the template line by line, replacing the cards of the case's rule table.
ComposedInput composeSimInput(std::istream &templateDeck, SimCase simCase,
                              const SimInputValues &values, const EngineFiles &engine = {});

struct SimInputWrite {
  enum class Status { Written, TemplateMissing, TemplateLineTooLong, InputRefused, CannotWrite };
  Status status = Status::Written;
  int line = 0;                           // TemplateLineTooLong
  std::optional<SimInputRefusal> refusal; // InputRefused
};

// Writes komb.txt in the data folder from the case's template and the window's inputs. The file is
// written whole or not at all: every value is checked first, and the deck goes to a temporary file
// that then replaces komb.txt. On any failure komb.txt is left as it was.
SimInputWrite writeSimInput(const std::filesystem::path &dataFolder, SimCase simCase,
                            const SimInputTexts &texts, const EngineFiles &engine = {});

// The message a failed write shows; empty for a written file.
std::string writeMessage(const SimInputWrite &write, SimCase simCase);

} // namespace analysis
