/*
 * Reads the engine's text report into SimResults. The report is normalised to line feeds and cut
 * into pieces of at most 199 characters, and every piece goes through one Parser in order. The
 * Parser is a set of flags. It takes the run count and the chains' speeds and levels of service
 * from lines it matches by fixed texts. The lines between the summary table's header and its IDs
 * line fill the result grid row by row and mark the analysed lane. The matched texts are tied at
 * compile time to the engine's report line constants, and engineErrorLines separately collects
 * ERROR messages with their indented continuation lines.
 */
#include "analysis/sim_output.h"

#include "control/report_lines.h"
#include "texts/messages.h"

#include <fstream>
#include <iterator>

namespace analysis {
namespace {

// What the parser looks for, each a part of a line the engine writes.
constexpr std::string_view kSampleSize = "Sample Size=";
constexpr std::string_view kAverageTravel = "Average Travel";
constexpr std::string_view kAverageFree = "Average Free";
constexpr std::string_view kLevelOfService = "Level of service";
constexpr std::string_view kSummary = "Summary of LINK";
constexpr std::string_view kLos2 = "LOS2";
constexpr std::string_view kIds = "IDs";
constexpr std::string_view kChain567 = "5      6      7";
constexpr std::string_view kChain8910 = "8      9     10";

namespace lines = drovik::report_lines;
// Each search text must stay part of the engine's line, so a change to the report's wording fails
// the build instead of quietly matching nothing.
static_assert(lines::kSampleSize.find(kSampleSize) != std::string_view::npos);
static_assert(lines::kAverageTravelSpeed.find(kAverageTravel) != std::string_view::npos);
static_assert(lines::kAverageFreeFlowSpeed.find(kAverageFree) != std::string_view::npos);
static_assert(lines::kChainLevelOfService.find(kLevelOfService) != std::string_view::npos);
static_assert(lines::kSummaryTitle.find(kSummary) != std::string_view::npos);
static_assert(lines::kUnitHeader.find(kLos2) != std::string_view::npos);
static_assert(lines::kChainTitle.find(kIds) != std::string_view::npos);
// Link IDs right-aligned in seven columns put six blanks between one-digit IDs.
static_assert(lines::kChainIdWidth == 7);

// The engine's lines are read in pieces of at most this many characters, line feed included.
constexpr std::size_t kPieceLength = 199;

bool holds(std::string_view line, std::string_view text) {
  return line.find(text) != std::string_view::npos;
}

bool isLineEnd(char c) { return c == '\n' || c == '\r'; }

// Splits at one separator character. Separators before a piece are skipped, a piece runs to the
// next separator or line end, empty pieces are dropped, and a run in single or double quotes
// belongs to one piece (quotes kept).
std::vector<std::string> splitPieces(std::string_view line, char separator) {
  // Example with '=': "a= 12\n" gives "a" and " 12". Blanks are not separators here, so lastPiece
  // keeps the leading blank.
  std::vector<std::string> pieces;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == separator || isLineEnd(line[i])))
      ++i;
    const std::size_t start = i;
    char quote = 0;
    for (; i < line.size(); ++i) {
      const char c = line[i];
      if (quote != 0) {
        if (c == quote)
          quote = 0;
      } else if (c == '\'' || c == '"') {
        quote = c;
      } else if (c == separator || isLineEnd(c)) {
        break;
      }
    }
    if (i > start)
      pieces.emplace_back(line.substr(start, i - start));
  }
  return pieces;
}

std::string lastPiece(std::string_view line, char separator) {
  const auto pieces = splitPieces(line, separator);
  // An empty string when the line holds only separators and line ends.
  return pieces.empty() ? std::string() : pieces.back();
}

// The report's lines, each with its line feed (a CR before it dropped), cut into pieces.
std::vector<std::string_view> reportPieces(std::string_view report, std::string &normalised) {
  normalised.reserve(report.size());
  // Only a CR directly before a LF is dropped; a lone CR stays in the text.
  for (std::size_t i = 0; i < report.size(); ++i)
    if (!(report[i] == '\r' && i + 1 < report.size() && report[i + 1] == '\n'))
      normalised += report[i];
  std::vector<std::string_view> pieces;
  // The views point into normalised, which the caller must keep alive while the pieces are used.
  std::string_view rest = normalised;
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    // Each piece ends just after its line feed or at 199 characters. A longer line is handed on as
    // several pieces, each treated as a line of its own. Example: a 450-character line with its
    // line feed gives pieces of 199, 199 and 53.
    const std::size_t length =
        std::min(end == std::string_view::npos ? rest.size() : end + 1, kPieceLength);
    pieces.push_back(rest.substr(0, length));
    rest.remove_prefix(length);
  }
  return pieces;
}

bool isAnalysedLane(const std::array<std::string, kResultColumns> &row, SimCase simCase) {
  const std::string link = RemoveBlanks(row[0]);
  // The analysed lane is the row whose second column is 7 and whose link is 5 in the isolated
  // case, or 6 or 9 in the affected case; blanks in both cells are ignored.
  if (RemoveBlanks(row[1]) != "7")
    return false;
  return simCase == SimCase::Isolated ? link == "5" : (link == "6" || link == "9");
}

class Parser {
public:
  explicit Parser(SimCase simCase) : case_(simCase) {}

  void line(std::string_view line) {
    // The sample size is taken wherever it appears, and the last one wins.
    if (holds(line, kSampleSize))
      results_.runCount = lastPiece(line, '=');
    if (holds(line, kAverageTravel))
      chainText(line, &ChainResult::travelSpeed);
    if (holds(line, kAverageFree))
      chainText(line, &ChainResult::freeSpeed);
    if (holds(line, kLevelOfService))
      chainText(line, &ChainResult::levelOfService);
    // Checked before the flags below are updated, so the title, LOS2 and IDs lines are never taken
    // as data rows. Rows are taken once the title, a blank line and the LOS2 header have all been
    // seen, and stop at the IDs line.
    if (inSummary_ && blankSeen_ && los2Seen_ && !tableEnded_ && !holds(line, kIds))
      dataRow(line);
    if (holds(line, kSummary))
      inSummary_ = true;
    // Only a line of spaces and its line feed counts as blank, because RemoveBlanks leaves tabs
    // and line feeds.
    if (RemoveBlanks(line) == "\n")
      blankSeen_ = true;
    if (holds(line, kLos2) && inSummary_)
      los2Seen_ = true;
    // The IDs line closes the table for good, and the chain blocks are only recognised after it.
    if (holds(line, kIds) && inSummary_)
      tableEnded_ = true;
    if (holds(line, kChain567) && tableEnded_)
      block567_ = true;
    // The 8-9-10 block replaces the 5-6-7 block, so chain lines after it go to chain8910.
    if (holds(line, kChain8910) && tableEnded_) {
      block8910_ = true;
      block567_ = false;
    }
  }

  SimResults finish() {
    // Tells the caller whether the report got as far as the chain part.
    results_.chainPartReached = tableEnded_;
    return std::move(results_);
  }

private:
  void chainText(std::string_view line, std::string ChainResult::*label) {
    // Chain lines outside either block are ignored.
    if (block567_)
      results_.chain567.*label = lastPiece(line, '=');
    else if (block8910_)
      results_.chain8910.*label = lastPiece(line, '=');
  }

  // Every line of the table takes a grid row, an empty one too.
  void dataRow(std::string_view line) {
    // Lines beyond the grid's rows are counted but dropped.
    if (row_ < kResultRows) {
      auto &cells = results_.grid[row_];
      const auto tokens = splitPieces(line, ' ');
      for (std::size_t c = 0; c < tokens.size() && c < cells.size(); ++c) {
        cells[c] = tokens[c];
        // Any stored cell means the report had data; an empty line leaves noData as it was.
        results_.noData = false;
      }
      // Recomputed from the cells the row holds after this line.
      results_.analysedRow[row_] = isAnalysedLane(cells, case_);
    }
    ++row_;
  }

  SimCase case_;
  SimResults results_;
  int row_ = 0;
  bool inSummary_ = false, blankSeen_ = false, los2Seen_ = false, tableEnded_ = false;
  bool block567_ = false, block8910_ = false;
};

bool startsWithError(std::string_view line) {
  // Only leading spaces are skipped, so a tab before ERROR does not count.
  const std::size_t first = line.find_first_not_of(' ');
  return first != std::string_view::npos && line.substr(first).starts_with("ERROR");
}

} // namespace

SimResults parseSimOutput(std::string_view report, SimCase simCase) {
  std::string normalised;
  Parser parser(simCase);
  // normalised owns the text the pieces view, so it lives until parsing ends.
  for (std::string_view piece : reportPieces(report, normalised))
    parser.line(piece);
  return parser.finish();
}

SimResults readSimOutputFile(const std::filesystem::path &file, SimCase simCase) {
  std::ifstream in(file, std::ios::binary);
  // A file that cannot be opened reads as an empty report.
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  return parseSimOutput(text, simCase);
}

std::string resultMessage(const SimResults &results) {
  return texts::Message(results.noData ? "msg.NoSimulationResults" : "msg.SimulationEnded");
}

std::vector<std::string> engineErrorLines(std::string_view text) {
  // An ERROR line keeps up to five following lines that start with two blanks and are not all
  // blank; any other line ends the message. Example: ERROR, "  a", "x", "  b" keeps only ERROR and
  // "  a".
  constexpr int kMaxContinuation = 5;
  std::vector<std::string> found;
  int continuation = -1; // lines still allowed after an ERROR line; -1 outside a message
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (!line.empty() && line.back() == '\r')
      line.remove_suffix(1);
    // A new ERROR line inside a message starts a fresh count of five.
    if (startsWithError(line)) {
      found.emplace_back(line);
      continuation = kMaxContinuation;
    } else if (continuation > 0 && line.starts_with("  ") &&
               line.find_first_not_of(' ') != std::string_view::npos) {
      found.emplace_back(line);
      --continuation;
    } else {
      continuation = -1;
    }
  }
  return found;
}

// Removes spaces only; tabs and line ends stay, which the blank-line test relies on.
std::string RemoveBlanks(std::string_view text) {
  std::string kept;
  for (char c : text)
    if (c != ' ')
      kept += c;
  return kept;
}

} // namespace analysis
