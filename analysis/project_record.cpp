#include "analysis/project_record.h"

#include "analysis/file_text.h"
#include "analysis/numbers.h"

#include <charconv>
#include <limits>
#include <vector>

namespace analysis {

namespace {

constexpr std::string_view kEmptyValue = "???";

// What follows a value in the file: a line end, or the two blanks inside a two-value line.
enum class Then { LineEnd, TwoBlanks };

// The values of a record in file order, each with the way it is written. The reader and the
// writer both walk this list, so they cannot disagree. The kind and the analysis type are read
// before the walk branches on them.
template <class Record, class Visitor> void walkRecord(Record &r, Visitor &v) {
  v.item(r.Kind, 2);
  v.text(r.Title);
  v.basic(r.Analyst);
  v.basic(r.Agency);
  v.date(r.AnalysisDate);
  for (auto *basic :
       {&r.AnalysisPeriod, &r.FromTo, &r.RoadName, &r.Owner, &r.AnalysisYear, &r.ProjectSummary})
    v.basic(*basic);
  if (r.Kind == 2) {
    v.item(r.AreaType, 2);
    v.item(r.RoadType, 1);
    v.number(r.AADT, Then::TwoBlanks);
    v.number(r.PHF);
    v.item(r.DesignLos, 4);
    v.number(r.KFactor, Then::TwoBlanks);
    v.number(r.DFactor);
    v.label(r.OneWayWidth, false, Then::TwoBlanks);
    v.label(r.TwoWayWidth, false);
    return;
  }
  v.item(r.AnalysisType, 2);
  v.number(r.LaneWidth);
  v.item(r.LeftSeparation, 2);
  v.item(r.RightSeparation, 2);
  for (auto *label : {&r.LeftAdjust, &r.RightAdjust, &r.W90})
    v.label(*label);
  v.whole(r.SegmentLength);
  v.number(r.Grade);
  v.label(r.Capacity);
  if (r.AnalysisType == 1) {
    v.whole(r.PhaseCount);
    v.number(r.Cycle);
    for (auto &timing : r.Timings)
      v.number(timing);
  } else if (r.AnalysisType == 2) {
    v.whole(r.UpPhaseCount);
    v.number(r.UpCycle);
    v.whole(r.UpOffset);
    for (auto &timing : r.UpTimings)
      v.number(timing);
    v.whole(r.DownPhaseCount);
    v.number(r.DownCycle);
    v.whole(r.DownOffset);
    for (auto &timing : r.DownTimings)
      v.number(timing);
  }
  if (r.Kind == 1) {
    v.number(r.ADT);
    v.number(r.KFactor);
    v.number(r.DFactor);
  }
  v.number(r.DemandFlow);
  v.number(r.PHF);
  v.label(r.Q15);
  for (auto *percent : {&r.LeftTurnPercent, &r.ThroughPercent, &r.RightTurnPercent})
    v.number(*percent);
}

std::string dateText(const RecordDate &date) {
  return std::to_string(date.year) + "/" + std::to_string(date.month) + "/" +
         std::to_string(date.day);
}

bool isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int daysInMonth(int year, int month) {
  constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && isLeapYear(year) ? 29 : days[month - 1];
}

// A run of 1 to `maxDigits` digits at the start of text, or empty.
std::optional<int> leadingDigits(std::string_view &text, std::size_t minDigits,
                                 std::size_t maxDigits) {
  std::size_t n = 0;
  while (n < text.size() && n < maxDigits + 1 && text[n] >= '0' && text[n] <= '9')
    ++n;
  if (n < minDigits || n > maxDigits)
    return std::nullopt;
  int value = 0;
  std::from_chars(text.data(), text.data() + n, value);
  text.remove_prefix(n);
  return value;
}

// "yyyy/M/d" as the writer writes it, or "yyyy-MM-dd"; empty for anything else.
std::optional<RecordDate> parseDate(std::string_view text) {
  const bool slashes = text.find('/') != std::string_view::npos;
  const char separator = slashes ? '/' : '-';
  const std::size_t minPart = slashes ? 1 : 2;
  const std::optional<int> year = leadingDigits(text, 4, 4);
  if (!year || text.empty() || text.front() != separator)
    return std::nullopt;
  text.remove_prefix(1);
  const std::optional<int> month = leadingDigits(text, minPart, 2);
  if (!month || text.empty() || text.front() != separator)
    return std::nullopt;
  text.remove_prefix(1);
  const std::optional<int> day = leadingDigits(text, minPart, 2);
  if (!day || !text.empty() || *year < 1 || *month < 1 || *month > 12 || *day < 1 ||
      *day > daysInMonth(*year, *month))
    return std::nullopt;
  return RecordDate{*year, *month, *day};
}

// A number an up-down can take: its position at scale 100 fits an int.
bool isInputNumber(std::string_view text) {
  const std::optional<long long> position = scaledCeiling(text, 100);
  return position && *position >= std::numeric_limits<int>::min() &&
         *position <= std::numeric_limits<int>::max();
}

std::vector<std::string_view> splitTokens(std::string_view text) {
  std::vector<std::string_view> tokens;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && isTokenSeparator(text[i]))
      ++i;
    const std::size_t start = i;
    while (i < text.size() && !isTokenSeparator(text[i]))
      ++i;
    if (i > start)
      tokens.push_back(text.substr(start, i - start));
  }
  return tokens;
}

class Reader {
public:
  explicit Reader(std::vector<std::string_view> tokens) : tokens_(std::move(tokens)) {}

  bool complete() const { return ok_ && next_ == tokens_.size(); }

  void item(int &value, int max) {
    const std::optional<std::string_view> token = take();
    if (!token)
      return;
    int parsed = -1;
    const auto [end, error] = std::from_chars(token->data(), token->data() + token->size(), parsed);
    if (error != std::errc() || end != token->data() + token->size() || parsed < 0 || parsed > max)
      return fail();
    value = parsed;
  }
  void text(std::string &value) {
    if (const auto token = take())
      value = *token;
  }
  void basic(std::string &value) {
    if (const auto token = take())
      value = *token == kEmptyValue ? std::string() : std::string(*token);
  }
  void date(std::optional<RecordDate> &value) {
    if (const auto token = take())
      value = parseDate(*token);
  }
  void number(std::string &value, Then = Then::LineEnd) {
    const auto token = take();
    if (!token)
      return;
    if (!isInputNumber(*token))
      return fail();
    value = *token;
  }
  void whole(std::string &value) {
    const auto token = take();
    if (!token)
      return;
    if (!parseWholeNumber(*token))
      return fail();
    value = *token;
  }
  void label(std::string &value, bool = true, Then = Then::LineEnd) {
    if (const auto token = take())
      value = *token;
  }

private:
  std::optional<std::string_view> take() {
    if (!ok_ || next_ >= tokens_.size()) {
      fail();
      return std::nullopt;
    }
    return tokens_[next_++];
  }
  void fail() { ok_ = false; }

  std::vector<std::string_view> tokens_;
  std::size_t next_ = 0;
  bool ok_ = true;
};

class Writer {
public:
  std::string out;

  void item(int value, int) { line(std::to_string(value)); }
  void text(const std::string &value) { line(oneToken(value)); }
  void basic(const std::string &value) { line(oneToken(value)); }
  void date(const std::optional<RecordDate> &value) {
    line(dateText(value.value_or(RecordDate{})));
  }
  void number(const std::string &value, Then then = Then::LineEnd) { line(oneToken(value), then); }
  void whole(const std::string &value) { line(oneToken(value)); }
  void label(const std::string &value, bool trailingBlank = true, Then then = Then::LineEnd) {
    const std::string token = oneToken(value);
    line(token == kEmptyValue || !trailingBlank ? token : token + " ", then);
  }

private:
  static std::string oneToken(const std::string &value) {
    std::string token = removeWhiteSpace(value);
    return token.empty() ? std::string(kEmptyValue) : token;
  }
  void line(const std::string &value, Then then = Then::LineEnd) {
    out += value;
    out += then == Then::LineEnd ? "\n" : "  ";
  }
};

} // namespace

int recordLineCount(int kind, int analysisType) {
  if (kind == 2)
    return 17;
  if (kind != 0 && kind != 1)
    return 0;
  const int timingLines = analysisType == 1 ? 8 : analysisType == 2 ? 30 : 0;
  return 27 + timingLines + (kind == 1 ? 3 : 0);
}

std::optional<ProjectRecord> parseProjectRecord(std::string_view bytes) {
  const std::optional<std::string> text = decodeFileText(bytes);
  if (!text)
    return std::nullopt;
  ProjectRecord record;
  Reader reader(splitTokens(*text));
  walkRecord(record, reader);
  if (!reader.complete())
    return std::nullopt;
  return record;
}

RecordReading readProjectFile(const std::string &path) {
  const std::optional<std::string> bytes = readFileBytes(path);
  if (!bytes)
    return {.record = std::nullopt, .cannotOpen = true};
  return {.record = parseProjectRecord(*bytes)};
}

std::string formatProjectRecord(const ProjectRecord &record) {
  if (recordLineCount(record.Kind, record.AnalysisType) == 0)
    return {};
  Writer writer;
  walkRecord(record, writer);
  return writer.out;
}

bool writeProjectFile(const std::string &path, const ProjectRecord &record) {
  const std::string text = formatProjectRecord(record);
  return !text.empty() && writeFileBytes(path, text);
}

} // namespace analysis
