#include "analysis/project_record.h"

#include "analysis/file_text.h"
#include "analysis/numbers.h"

#include <charconv>
#include <limits>
#include <tuple>
#include <vector>

namespace analysis {

namespace {

constexpr std::string_view kEmptyValue = "???";

// What follows a value in the file: a line end, or the two blanks inside a two-value line.
enum class Then { LineEnd, TwoBlanks };

// The green, amber and red times of phase 1, then of the phases after it.
template <class Times, class Visitor> void times(Times &texts, Visitor &v) {
  for (std::size_t i = 0; i < texts.size(); ++i)
    v.time(texts[i], kTimeRows[i % 3]);
}

// The values of a record in file order, each with the way it is written. The reader and the
// writer both walk this list, so they cannot disagree. The kind and the analysis type are read
// before the walk branches on them.
template <class Record, class Visitor> void walkRecord(Record &r, Visitor &v) {
  v.kind(r.Kind);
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
    v.input(r.AADT, "edt_aadt", Then::TwoBlanks);
    v.input(r.PHF, "edt_phf");
    v.item(r.DesignLos, 4);
    v.input(r.KFactor, "edt_K", Then::TwoBlanks);
    v.input(r.DFactor, "edt_D");
    v.label(r.OneWayWidth, false, Then::TwoBlanks);
    v.label(r.TwoWayWidth, false);
    return;
  }
  v.item(r.AnalysisType, 2);
  v.input(r.LaneWidth, "edt_width");
  v.item(r.LeftSeparation, 2);
  v.item(r.RightSeparation, 2);
  for (auto *label : {&r.LeftAdjust, &r.RightAdjust, &r.W90})
    v.label(*label);
  v.input(r.SegmentLength, "edt_length");
  v.input(r.Grade, "edt_grad");
  v.label(r.Capacity);
  if (r.AnalysisType == 1) {
    v.input(r.PhaseCount, "edt_phaseN");
    v.cycle(r.Cycle);
    times(r.Timings, v);
  } else if (r.AnalysisType == 2) {
    v.input(r.UpPhaseCount, "edt_upphaseN");
    v.cycle(r.UpCycle);
    v.input(r.UpOffset, "edt_uptimedif");
    times(r.UpTimings, v);
    v.input(r.DownPhaseCount, "edt_downphaseN");
    v.cycle(r.DownCycle);
    v.input(r.DownOffset, "edt_downtimedif");
    times(r.DownTimings, v);
  }
  if (r.Kind == 1) {
    v.input(r.ADT, "edt_ADT");
    v.input(r.KFactor, "edt_K");
    v.input(r.DFactor, "edt_D");
  }
  v.input(r.DemandFlow, "edt_Q60");
  v.input(r.PHF, "edt_phf");
  v.label(r.Q15);
  v.input(r.LeftTurnPercent, "edt_percent_left");
  v.input(r.ThroughPercent, "edt_percent_direct");
  v.input(r.RightTurnPercent, "edt_percent_right");
}

// The year takes four digits, so that the reader reads every year the writer writes.
std::string dateText(const RecordDate &date) {
  std::string year = std::to_string(date.year);
  year.insert(0, year.size() < 4 ? 4 - year.size() : 0, '0');
  return year + "/" + std::to_string(date.month) + "/" + std::to_string(date.day);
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
  const RecordDate date{*year, *month, *day};
  const auto order = [](const RecordDate &d) { return std::tuple(d.year, d.month, d.day); };
  if (order(date) < order(kEarliestDate))
    return std::nullopt;
  return date;
}

// A number an up-down can take: its position at scale 100 fits an int.
bool isInputNumber(std::string_view text) {
  const std::optional<long long> position = scaledCeiling(text, 100);
  return position && *position >= std::numeric_limits<int>::min() &&
         *position <= std::numeric_limits<int>::max();
}

// The length of a UTF-8 text as the edits count it: UTF-16 code units.
std::size_t utf16Length(std::string_view text) {
  std::size_t units = 0;
  for (unsigned char c : text)
    units += (c & 0xC0) == 0x80 ? 0 : c >= 0xF0 ? 2 : 1; // four-byte sequences take two units
  return units;
}

// At most `characters` characters of a UTF-8 text, "…" marking a cut.
std::string shortened(std::string_view text, std::size_t characters) {
  std::size_t end = 0;
  for (std::size_t seen = 0; end < text.size(); ++end)
    if ((static_cast<unsigned char>(text[end]) & 0xC0) != 0x80 && seen++ == characters)
      return std::string(text.substr(0, end)) + "…";
  return std::string(text);
}

struct Token {
  std::string_view text;
  int line;
};

// The tokens with the lines they stand on (LF ends a line; CR LF holds one).
std::vector<Token> splitTokens(std::string_view text) {
  std::vector<Token> tokens;
  int line = 1;
  std::size_t i = 0;
  while (i < text.size()) {
    for (; i < text.size() && isTokenSeparator(text[i]); ++i)
      line += text[i] == '\n' ? 1 : 0;
    const std::size_t start = i;
    while (i < text.size() && !isTokenSeparator(text[i]))
      ++i;
    if (i > start)
      tokens.push_back({text.substr(start, i - start), line});
  }
  return tokens;
}

// A free text as the writer writes it: one token without white space, "???" when empty.
std::string oneToken(std::string_view value) {
  std::string token = removeWhiteSpace(value);
  return token.empty() ? std::string(kEmptyValue) : token;
}

// Whether an edit shows the whole text: an edit cuts what goes beyond its length.
bool fitsEdit(std::string_view text, int editMaxLength) {
  return editMaxLength <= 0 || utf16Length(text) <= static_cast<std::size_t>(editMaxLength);
}

// Whether the input would keep the text typed into it: the edit holds it whole and its commit
// check takes it (a value outside only the recommended range was taken when it was saved).
bool takenByRule(const InputRule &rule, std::string_view text) {
  if (!fitsEdit(text, rule.editMaxLength))
    return false;
  const Verdict verdict = CommitInput(rule, text, true).verdict;
  return verdict == Verdict::Accepted || verdict == Verdict::Ask;
}

// A time the grid would hold: one its check takes, or the text a new grid shows before any
// entry (an amber of 0 too), which a new window saves as it stands.
bool isGridTime(TimeRow row, std::string_view text) {
  const GridControlSettings edit = gridEditSettings(row, 0);
  return text == edit.text ||
         (fitsEdit(text, edit.maxLength) && CheckTimeEntry(row, text).accepted());
}

class Reader {
public:
  Reader(std::vector<Token> tokens, const RecordRules &rules, const ProjectRecord &record)
      : tokens_(std::move(tokens)), rules_(rules), record_(record) {}

  // The fault, or nothing when every value was sound and none is left over.
  std::optional<RecordFault> fault() {
    if (!fault_ && next_ < tokens_.size())
      fail(tokens_[next_]);
    return fault_;
  }

  void kind(int &value) {
    item(value, 2);
    if (fault_)
      return;
    inputs_ = value == 2 ? rules_.planningInputs
                         : rules_.analysisInputs(value == 0 ? AnalysisWindow::Operational
                                                            : AnalysisWindow::PlanningDesign);
  }
  void item(int &value, int max) {
    const std::optional<Token> token = take();
    if (!token)
      return;
    int parsed = -1;
    const std::string_view text = token->text;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    if (error != std::errc() || end != text.data() + text.size() || parsed < 0 || parsed > max)
      return fail(*token);
    value = parsed;
  }
  void text(std::string &value) {
    if (const auto token = take())
      value = oneToken(token->text);
  }
  void basic(std::string &value) {
    const auto token = take();
    if (!token)
      return;
    const std::string text = removeWhiteSpace(token->text);
    if (utf16Length(text) > static_cast<std::size_t>(kFreeTextMaxLength))
      return fail(*token);
    value = text == kEmptyValue ? std::string() : text;
  }
  void date(std::optional<RecordDate> &value) {
    if (const auto token = take())
      value = parseDate(token->text);
  }
  void input(std::string &value, std::string_view edit, Then = Then::LineEnd) {
    const auto token = take();
    if (!token)
      return;
    const InputRule *rule = FindInputRule(inputs_, edit);
    if (!rule || !(takenByRule(*rule, token->text) || isDerivedQ60(edit, token->text)))
      return fail(*token);
    value = token->text;
  }
  // The window shows the sum of its grid, or over a grid without entered times a saved cycle of
  // whole seconds; whatever else the line holds, it is only one more number.
  void cycle(std::string &value) {
    const auto token = take();
    if (!token)
      return;
    if (!isInputNumber(token->text))
      return fail(*token);
    value = token->text;
  }
  void time(std::string &value, TimeRow row) {
    const auto token = take();
    if (!token)
      return;
    if (!isGridTime(row, token->text))
      return fail(*token);
    value = token->text;
  }
  void label(std::string &value, bool = true, Then = Then::LineEnd) {
    if (const auto token = take())
      value = token->text;
  }

private:
  // The planning-and-design window derives Q60 from daily traffic, five digits too.
  bool isDerivedQ60(std::string_view edit, std::string_view text) const {
    if (record_.Kind != 1 || edit != "edt_Q60")
      return false;
    const Q60Text derived =
        rules_.q60FromDailyTraffic(record_.ADT, record_.KFactor, record_.DFactor);
    return derived.ok() && derived.text == text;
  }
  std::optional<Token> take() {
    if (fault_)
      return std::nullopt;
    if (next_ >= tokens_.size()) {
      fault_ = RecordFault{tokens_.empty() ? 1 : tokens_.back().line + 1, ""};
      return std::nullopt;
    }
    return tokens_[next_++];
  }
  void fail(const Token &token) {
    if (!fault_)
      fault_ = RecordFault{token.line, shortened(token.text, kFaultValueLength)};
  }

  std::vector<Token> tokens_;
  const RecordRules &rules_;
  const ProjectRecord &record_;
  std::span<const InputRule> inputs_{};
  std::size_t next_ = 0;
  std::optional<RecordFault> fault_;
};

class Writer {
public:
  std::string out;

  void kind(int value) { item(value, 2); }
  void item(int value, int) { line(std::to_string(value)); }
  void text(const std::string &value) { line(oneToken(value)); }
  void basic(const std::string &value) { line(oneToken(value)); }
  void date(const std::optional<RecordDate> &value) {
    line(dateText(value.value_or(RecordDate{})));
  }
  void input(const std::string &value, std::string_view, Then then = Then::LineEnd) {
    line(oneToken(value), then);
  }
  void cycle(const std::string &value) { line(oneToken(value)); }
  void time(const std::string &value, TimeRow) { line(oneToken(value)); }
  void label(const std::string &value, bool trailingBlank = true, Then then = Then::LineEnd) {
    const std::string token = oneToken(value);
    line(token == kEmptyValue || !trailingBlank ? token : token + " ", then);
  }

private:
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

RecordReading parseProjectRecord(std::string_view bytes, const RecordRules &rules) {
  const std::optional<std::string> text = decodeFileText(bytes);
  if (!text)
    return {std::nullopt, RecordFault{}, false};
  ProjectRecord record;
  Reader reader(splitTokens(*text), rules, record);
  walkRecord(record, reader);
  if (std::optional<RecordFault> fault = reader.fault())
    return {std::nullopt, std::move(fault), false};
  return {std::move(record), std::nullopt, false};
}

RecordReading readProjectFile(const std::string &path, const RecordRules &rules) {
  const std::optional<std::string> bytes = readFileBytes(path);
  if (!bytes)
    return {std::nullopt, std::nullopt, true};
  return parseProjectRecord(*bytes, rules);
}

std::string formatProjectRecord(const ProjectRecord &record) {
  if (recordLineCount(record.Kind, record.AnalysisType) == 0)
    return {};
  Writer writer;
  walkRecord(record, writer);
  return writer.out;
}

} // namespace analysis
