/*
 * Builds the single lines of the engine input. identifyCard reads the leading integers of a
 * template line so that a rule set can tell which card the line is, and the other helpers make
 * replacement cards from already checked SimInputValues. There are two layouts: composedCard pads
 * each value into the engine's fixed columns, and printCard fills a fixed pattern. The helpers
 * keep no state; the rule set decides which template lines they replace and in what order their
 * output appears.
 */
#include "analysis/sim_cards.h"

#include "control/card_reader.h"

#include <algorithm>

namespace analysis {
namespace {

// The engine's card layout.
constexpr int kTypeWidth = drovik::kFieldWidth[0];
constexpr int kFieldWidth = drovik::kFieldWidth[1];
constexpr int kLengthColumn = drovik::kFieldStart[2]; // D3 of a type-17 card
constexpr int kCardColumns = drovik::kCardColumns;
constexpr int kGradeEnd = 700; // m; the grade card never ends beyond the segment
// In card units of 0.1 s, so each isolated phase gets a 1 s all-red.
constexpr int kAllRed = 10;    // 0.1 s, the all-red of every phase in the isolated case

std::string phaseCard(int node, int phase, const PhaseTimes &t, int red) {
  return printCard("52  1    %d    %-5d%-5d%-5d%-5d", node, phase, t.green, t.amber, red);
}

} // namespace

TemplateCard identifyCard(const std::string &line) {
  // Up to three integers are read and any not found stay 0, so a comment or blank line comes out
  // as type 0. Example: "60  1    51   ..." gives {60, 1, 51}.
  long long numbers[3] = {0, 0, 0};
  std::size_t i = 0;
  for (long long &number : numbers) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
      ++i;
    std::size_t start = i;
    if (i < line.size() && (line[i] == '+' || line[i] == '-'))
      ++i;
    const std::size_t digits = i;
    // At most 18 digits are taken per number so std::stoll cannot overflow; a longer run of digits
    // continues as the next number.
    while (i < line.size() && i - digits < 18 && line[i] >= '0' && line[i] <= '9')
      ++i;
    // A sign without a digit, or any other character, ends the scan; the numbers not yet read keep
    // 0.
    if (i == digits)
      break;
    number = std::stoll(line.substr(start, i - start));
  }
  return {numbers[0], numbers[1], numbers[2]};
}

std::string composedCard(std::initializer_list<int> values) {
  std::string text;
  for (int value : values) {
    // The first value is the data type and takes the type width; later values take the field
    // width. A value longer than its width is kept whole and pushes later fields right.
    const int width = text.empty() ? kTypeWidth : kFieldWidth;
    std::string field = std::to_string(value);
    field.resize(std::max<std::size_t>(field.size(), width), ' ');
    text += field;
  }
  return text;
}

std::string withSegmentLength(std::string line, int length) {
  // A short line is padded with blanks so the replace below has the whole field to overwrite.
  if (line.size() < kLengthColumn + kFieldWidth)
    line.resize(kLengthColumn + kFieldWidth, ' ');
  std::string field = std::to_string(length);
  // Exactly the field width, so the line keeps its length and blanks cover the template's old
  // digits.
  field.resize(kFieldWidth, ' ');
  line.replace(kLengthColumn, kFieldWidth, field);
  return line;
}

std::string turningCard(int link, const SimInputValues &v) {
  return composedCard({25, link, 0, v.left, 0, v.through, 0, v.right, 0});
}

std::string gradeCard(const SimInputValues &v) {
  // Example: a 500 m segment gives an end of 500, a 900 m segment an end of 700.
  const int end = std::min(kGradeEnd, v.segmentLength);
  std::string grade = composedCard({30, 5, v.grade, 0, end});
  // Padded to the card's full columns so the trailing text lands after the data fields.
  grade.resize(kCardColumns, ' ');
  return grade + "LINK, grade*10, Start, end";
}

std::string demandCard(int period, int node, int flow) {
  return composedCard({60, period, node, flow, 100, 0, 0});
}

std::string emptyDemandCard(int period, int node) {
  return printCard("60  %d    %d   0000 00   000  0", period, node);
}

void affectedPlanCards(const SimInputValues &v, std::vector<std::string> &out) {
  // %1d writes the phase count as a single digit; %-5d left-aligns the offset in five columns.
  out.push_back(printCard("51  1    1    %1d    1    %-5d0", v.upPhaseCount, v.upOffset));
  out.push_back(printCard("51  1    2    %1d    1    %-5d0", v.downPhaseCount, v.downOffset));
}

std::string isolatedPlanCard(const SimInputValues &v) {
  return printCard("51  1    1    %1d    1    0    0", v.phaseCount);
}

void isolatedPhaseCards(const SimInputValues &v, std::vector<std::string> &out) {
  for (int p = 0; p < v.phaseCount; ++p)
    out.push_back(phaseCard(1, p + 1, v.own[p], kAllRed));
}

void affectedPhaseCards(const SimInputValues &v, std::vector<std::string> &out) {
  for (int p = 0; p < v.upPhaseCount; ++p)
    out.push_back(phaseCard(1, p + 1, v.up[p], v.up[p].red));
  for (int p = 0; p < v.downPhaseCount; ++p)
    out.push_back(phaseCard(2, p + 1, v.down[p], v.down[p].red));
}

} // namespace analysis
