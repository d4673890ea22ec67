#include "analysis/sim_input.h"

#include "control/card_reader.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <istream>
#include <system_error>
#include <vector>

namespace analysis {
namespace {

// The engine's card layout.
constexpr int kTypeWidth = drovik::kFieldWidth[0];
constexpr int kFieldWidth = drovik::kFieldWidth[1];
constexpr int kCardColumns = drovik::kCardColumns;

constexpr int kGradeEnd = 700; // m; the grade card never ends beyond the segment
constexpr int kLengthColumn = drovik::kFieldStart[2]; // D3 of a type-17 card
constexpr int kAllRed = 10; // 0.1 s, the all-red of every phase in the isolated case

// A template line as the writer identifies it: its leading integers read in free form.
struct TemplateCard {
  long long type = 0;
  long long second = 0; // the link, or the period of a demand card
  long long third = 0;  // the source node of a demand card
};

TemplateCard identify(const std::string &line) {
  long long numbers[3] = {0, 0, 0};
  std::size_t i = 0;
  for (long long &number : numbers) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
      ++i;
    std::size_t start = i;
    if (i < line.size() && (line[i] == '+' || line[i] == '-'))
      ++i;
    const std::size_t digits = i;
    while (i < line.size() && i - digits < 18 && line[i] >= '0' && line[i] <= '9')
      ++i;
    if (i == digits)
      break;
    number = std::stoll(line.substr(start, i - start));
  }
  return {numbers[0], numbers[1], numbers[2]};
}

// The data type left-aligned in its four columns and each value left-aligned in its own field,
// the rest of the field blank. The checked window values always fit their fields.
std::string card(std::initializer_list<int> values) {
  std::string text;
  for (int value : values) {
    const int width = text.empty() ? kTypeWidth : kFieldWidth;
    std::string field = std::to_string(value);
    field.resize(std::max<std::size_t>(field.size(), width), ' ');
    text += field;
  }
  return text;
}

// A card written exactly by its fixed format; the checked values always fit its fields.
template <typename... Args> std::string printCard(const char *pattern, Args... args) {
  char text[kCardColumns + 1];
  std::snprintf(text, sizeof text, pattern, args...);
  return text;
}

// The segment length's digits from column 10, blanks after them up to column 14; the rest of
// the template line stays, so no digit of the template's length remains in the field.
std::string withSegmentLength(std::string line, int length) {
  if (line.size() < kLengthColumn + kFieldWidth)
    line.resize(kLengthColumn + kFieldWidth, ' ');
  std::string field = std::to_string(length);
  field.resize(kFieldWidth, ' ');
  line.replace(kLengthColumn, kFieldWidth, field);
  return line;
}

std::string turningCard(int link, const SimInputValues &v) {
  return card({25, link, 0, v.left, 0, v.through, 0, v.right, 0});
}

std::string demandCard(int period, int node, int flow) {
  return card({60, period, node, flow, 100, 0, 0});
}

std::string phaseCard(int node, int phase, const PhaseTimes &t, int red) {
  return printCard("52  1    %d    %-5d%-5d%-5d%-5d", node, phase, t.green, t.amber, red);
}

// Replaces or drops the cards of one case; the lines it does not name are copied.
class CardRules {
public:
  CardRules(SimCase simCase, const SimInputValues &values) : case_(simCase), v_(values) {}

  void apply(const std::string &line, std::vector<std::string> &out) {
    const TemplateCard c = identify(line);
    if (case_ == SimCase::Isolated)
      isolated(line, c, out);
    else
      affected(line, c, out);
  }

private:
  void isolated(const std::string &line, const TemplateCard &c, std::vector<std::string> &out) {
    const long long link = c.second;
    switch (c.type) {
    case 17:
      return out.push_back(link == 5 || link == 6 ? withSegmentLength(line, v_.segmentLength)
                                                  : line);
    case 23:
      if (link == 5 || link == 6)
        return out.push_back(printCard("23  %d    %d   0    0    10    %d", static_cast<int>(link),
                                       v_.laneWidth, v_.w90));
      return out.push_back(line);
    case 25:
      return out.push_back(link == 5 ? turningCard(5, v_) : line);
    case 30: {
      const int end = std::min(kGradeEnd, v_.segmentLength);
      std::string grade = card({30, 5, v_.grade, 0, end});
      grade.resize(kCardColumns, ' ');
      return out.push_back(grade + "LINK, grade*10, Start, end");
    }
    case 51:
      return out.push_back(printCard("51  1    1    %1d    1    0    0", v_.phaseCount));
    case 52:
      if (!phasesWritten_)
        for (int p = 0; p < v_.phaseCount; ++p)
          out.push_back(phaseCard(1, p + 1, v_.own[p], kAllRed));
      phasesWritten_ = true;
      return;
    case 60:
      return isolatedDemand(c.second, c.third, out);
    default:
      return out.push_back(line);
    }
  }

  // Period 1 carries 80 % of the demand, period 2 all of it, at the nodes of the analysed street.
  void isolatedDemand(long long period, long long node, std::vector<std::string> &out) const {
    if (period != 1 && period != 2)
      return;
    const int p = static_cast<int>(period);
    const int flow = p == 1 ? v_.reducedDemand : v_.demand;
    if (node == 50 || node == 52)
      out.push_back(printCard("60  %d    %d   0000 00   000  0", p, static_cast<int>(node)));
    else if (node == 51 || node == 53)
      out.push_back(demandCard(p, static_cast<int>(node), flow));
  }

  void affected(const std::string &line, const TemplateCard &c, std::vector<std::string> &out) {
    const long long link = c.second;
    switch (c.type) {
    case 17:
      return out.push_back(link >= 5 && link <= 7 ? withSegmentLength(line, v_.segmentLength)
                                                  : line);
    case 23:
      if (link >= 5 && link <= 7)
        return out.push_back(printCard("23  %d    %d   0    0    5    %d", static_cast<int>(link),
                                       v_.laneWidth, v_.w90));
      return out.push_back(line);
    case 25:
      return out.push_back(link == 5 || link == 6 ? turningCard(static_cast<int>(link), v_) : line);
    case 51:
      if (!plansWritten_) {
        out.push_back(printCard("51  1    1    %1d    1    %-5d0", v_.upPhaseCount, v_.upOffset));
        out.push_back(
            printCard("51  1    2    %1d    1    %-5d0", v_.downPhaseCount, v_.downOffset));
      }
      plansWritten_ = true;
      return;
    case 52:
      if (!phasesWritten_) {
        for (int p = 0; p < v_.upPhaseCount; ++p)
          out.push_back(phaseCard(1, p + 1, v_.up[p], v_.up[p].red));
        for (int p = 0; p < v_.downPhaseCount; ++p)
          out.push_back(phaseCard(2, p + 1, v_.down[p], v_.down[p].red));
      }
      phasesWritten_ = true;
      return;
    case 60:
      return affectedDemand(c.second, c.third, out);
    default:
      return out.push_back(line);
    }
  }

  // Both periods carry the demand at node 51 and 80 % of it at node 54, over fixed cross flows.
  void affectedDemand(long long period, long long node, std::vector<std::string> &out) const {
    if (period != 1 && period != 2)
      return;
    const int p = static_cast<int>(period);
    switch (node) {
    case 50:
      return out.push_back(printCard("60  %d    50   400  100  00   0", p));
    case 51:
      return out.push_back(demandCard(p, 51, v_.demand));
    case 52:
      return out.push_back(printCard("60  %d    52   400  100  00   0", p));
    case 53:
      return out.push_back(printCard("60  %d    53   200  100  00   0", p));
    case 54:
      return out.push_back(demandCard(p, 54, v_.reducedDemand));
    case 55:
      return out.push_back(printCard("60  %d    55   300  100  00   0", p));
    default:
      return;
    }
  }

  SimCase case_;
  const SimInputValues &v_;
  bool phasesWritten_ = false;
  bool plansWritten_ = false;
};

bool writeWhole(const std::filesystem::path &path, const std::string &text) {
  std::filesystem::path temporary = path;
  temporary += ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (out.fail()) {
      std::error_code ignored;
      std::filesystem::remove(temporary, ignored);
      return false;
    }
  }
  std::error_code error;
  std::filesystem::rename(temporary, path, error);
  if (error) {
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
    return false;
  }
  return true;
}

} // namespace

bool ReadTemplateLine(std::istream &in, std::string &line) {
  line.clear();
  if (!std::getline(in, line))
    return false;
  if (!line.empty() && line.back() == '\r')
    line.pop_back();
  return true;
}

std::string templateFileName(SimCase simCase) {
  return simCase == SimCase::Isolated ? "motor1.txt" : "motor2.txt";
}

ComposedInput composeSimInput(std::istream &templateDeck, SimCase simCase,
                              const SimInputValues &values) {
  CardRules rules(simCase, values);
  std::vector<std::string> lines;
  std::string line;
  for (int number = 1; ReadTemplateLine(templateDeck, line); ++number) {
    if (line.size() > kMaxTemplateLine)
      return {{}, number};
    rules.apply(line, lines);
  }
  ComposedInput composed;
  for (const std::string &l : lines)
    composed.text += l + '\n';
  return composed;
}

SimInputWrite writeSimInput(const std::filesystem::path &dataFolder, SimCase simCase,
                            const SimInputTexts &texts) {
  using Status = SimInputWrite::Status;
  std::ifstream deck(dataFolder / templateFileName(simCase), std::ios::binary);
  if (!deck || std::filesystem::is_directory(dataFolder / templateFileName(simCase)))
    return {Status::TemplateMissing, 0, std::nullopt};
  const SimInputConversion conversion = convertSimInputs(texts, simCase);
  if (conversion.refusal)
    return {Status::InputRefused, 0, conversion.refusal};
  const ComposedInput composed = composeSimInput(deck, simCase, conversion.values);
  if (composed.tooLongLine != 0)
    return {Status::TemplateLineTooLong, composed.tooLongLine, std::nullopt};
  if (!writeWhole(dataFolder / "komb.txt", composed.text))
    return {Status::CannotWrite, 0, std::nullopt};
  return {};
}

std::string writeMessage(const SimInputWrite &write, SimCase simCase) {
  const std::string name = templateFileName(simCase);
  switch (write.status) {
  case SimInputWrite::Status::Written:
    return "";
  case SimInputWrite::Status::TemplateMissing:
    return "檔案" + name + "不存在，無法執行模擬!";
  case SimInputWrite::Status::TemplateLineTooLong:
    return "檔案" + name + "第" + std::to_string(write.line) + "行超過" +
           std::to_string(kMaxTemplateLine) + "個字元，無法執行模擬!";
  case SimInputWrite::Status::InputRefused:
    return refusalMessage(*write.refusal);
  case SimInputWrite::Status::CannotWrite:
    return "無法寫入檔案komb.txt，無法執行模擬!";
  }
  return "";
}

} // namespace analysis
