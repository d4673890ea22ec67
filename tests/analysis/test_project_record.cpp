// The project record codec: what the writer puts in the file, what the reader accepts, and that
// the two agree for every kind and analysis type.

#include "analysis/file_text.h"
#include "analysis/project_record.h"
#include "planning/planning_inputs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

namespace {

using analysis::ProjectRecord;
using analysis::RecordDate;

// The rules of the Chinese edition's windows.
const analysis::RecordRules kRules{.planningInputs = planning::PlanningInputRules()};

// Keeps only the record of the reading and drops any fault, so a failed parse is an empty optional
// that EXPECT_FALSE can test directly.
std::optional<ProjectRecord> parse(std::string_view bytes) {
  return analysis::parseProjectRecord(bytes, kRules).record;
}

// Counts line feeds, which equals the number of record lines because the writer ends every line,
// the last included, with one.
int lineCount(const std::string &text) {
  return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// Lines are numbered from 1 and each is re-ended with a single line feed. A number past the end
// leaves the text as it was, and a CR before a line feed stays part of the line.
std::string replaceLine(const std::string &text, int line, const std::string &with) {
  std::istringstream in(text);
  std::string out, current;
  for (int n = 1; std::getline(in, current); ++n)
    out += (n == line ? with : current) + "\n";
  return out;
}

// A record of a kind and analysis type in which no value is the new window's.
ProjectRecord filledRecord(int kind, int analysisType) {
  ProjectRecord r;
  r.Kind = kind;
  r.Title = "機車專用道運轉分析";
  r.Analyst = "WangDaMing";
  r.Agency = "交通部";
  r.AnalysisDate = RecordDate{2023, 11, 7};
  r.AnalysisPeriod = "07:00-09:00";
  r.FromTo = "A-B";
  r.RoadName = "中山路";
  r.Owner = "台北市";
  r.AnalysisYear = "2030";
  r.ProjectSummary = "summary";
  // Kind 2 is the planning record. It returns before the analysis type and every operational
  // field, so the analysis type passed in is ignored. Its 17 lines are the 11 shared header lines
  // plus six planning lines.
  if (kind == 2) {
    r.AreaType = 1;
    r.RoadType = 1;
    r.AADT = "30000";
    r.PHF = "0.90";
    r.DesignLos = 2;
    r.KFactor = "0.10";
    r.DFactor = "0.55";
    r.OneWayWidth = "<超過6.5>";
    r.TwoWayWidth = "<超過13.0>";
    return r;
  }
  // Kinds 0 and 1 share these fields. Kind 0, type 0 has 27 lines: 11 header lines, the type, the
  // nine geometry values set here, and six demand lines.
  r.AnalysisType = analysisType;
  r.LaneWidth = "2.3";
  r.LeftSeparation = 1;
  r.RightSeparation = 0;
  r.LeftAdjust = "0.4";
  r.RightAdjust = "0.1";
  r.W90 = "2.23";
  r.SegmentLength = "450";
  r.Grade = "-2.5";
  r.Capacity = "8123";
  // One signal plan adds eight lines (phase count, cycle and six timings), so type 1 has 35 lines
  // against type 0's 27.
  if (analysisType == 1) {
    r.PhaseCount = "2";
    r.Cycle = "120";
    r.Timings = {"50", "3", "2", "60", "3", "2"};
  } else if (analysisType == 2) {
    r.UpPhaseCount = "4";
    r.UpCycle = "150";
    r.UpOffset = "12";
    r.DownPhaseCount = "4";
    r.DownCycle = "160";
    r.DownOffset = "20";
    // Every third timing, starting at the first, gets a larger value, and the upstream and
    // downstream sets differ, so a timing read into the other intersection's plan fails the
    // comparison.
    for (int i = 0; i < 12; ++i) {
      r.UpTimings[i] = std::to_string(i % 3 == 0 ? 10 + i : 2 + i % 3);
      r.DownTimings[i] = std::to_string(i % 3 == 0 ? 30 + i : 3 + i % 3);
    }
  }
  // Kind 1 adds the ADT, K and D factor lines: three more than kind 0 for each analysis type,
  // giving 30, 38 and 60 against 27, 35 and 57.
  if (kind == 1) {
    r.ADT = "25000";
    r.KFactor = "0.12";
    r.DFactor = "0.6";
  }
  r.DemandFlow = "1800";
  r.PHF = "0.85";
  r.Q15 = "529";
  r.LeftTurnPercent = "15";
  r.ThroughPercent = "72.5";
  r.RightTurnPercent = "12.5";
  return r;
}

struct KindAndType {
  int kind;
  int analysisType;
  int lines;
};

class EveryRecordShape : public testing::TestWithParam<KindAndType> {};

TEST_P(EveryRecordShape, WritesItsLineCountAndReadsBackValueForValue) {
  const KindAndType shape = GetParam();
  const ProjectRecord saved = filledRecord(shape.kind, shape.analysisType);
  const std::string text = analysis::formatProjectRecord(saved);
  EXPECT_EQ(lineCount(text), shape.lines);
  EXPECT_EQ(analysis::recordLineCount(shape.kind, shape.analysisType), shape.lines);

  const std::optional<ProjectRecord> read = parse(text);
  ASSERT_TRUE(read);
  // The comparison covers every field, so any value the reader drops or misplaces fails here.
  EXPECT_EQ(*read, saved);
  // Saving what was read gives the same bytes.
  EXPECT_EQ(analysis::formatProjectRecord(*read), text);
}

TEST_P(EveryRecordShape, ReadsCrLfLineEndsAsLf) {
  const KindAndType shape = GetParam();
  const std::string text =
      analysis::formatProjectRecord(filledRecord(shape.kind, shape.analysisType));
  // Every line feed becomes CR LF. The reader must strip the CR from each line to give the same
  // record.
  std::string crlf;
  for (char c : text)
    crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  EXPECT_EQ(parse(crlf), parse(text));
}

TEST_P(EveryRecordShape, RefusesTheRecordCutShortAtAnyLine) {
  const KindAndType shape = GetParam();
  const std::string text =
      analysis::formatProjectRecord(filledRecord(shape.kind, shape.analysisType));
  std::size_t end = 0;
  for (int line = 1; line < shape.lines; ++line) {
    // end moves just past this line's line feed, so the cut text holds that many whole lines.
    // Every cut short of the full count must be refused, and the surplus line below shows the
    // count must be exact.
    end = text.find('\n', end) + 1;
    EXPECT_FALSE(parse(text.substr(0, end))) << "cut after line " << line;
  }
  EXPECT_FALSE(parse(text + "surplus\n"));
}

// Planning records appear only with analysis type 0 because kind 2 ignores the type.
INSTANTIATE_TEST_SUITE_P(ProjectRecord, EveryRecordShape,
                         testing::Values(KindAndType{0, 0, 27}, KindAndType{0, 1, 35},
                                         KindAndType{0, 2, 57}, KindAndType{1, 0, 30},
                                         KindAndType{1, 1, 38}, KindAndType{1, 2, 60},
                                         KindAndType{2, 0, 17}));

TEST(ProjectRecord, NewOperationalWindowWritesTheKnownLines) {
  ProjectRecord r;
  r.Kind = 0;
  r.Title = "機車專用道運轉分析";
  r.AnalysisDate = RecordDate{2008, 1, 5};
  r.AnalysisType = 0;
  r.LaneWidth = "2.5";
  r.LeftSeparation = 2;
  r.RightSeparation = 2;
  r.LeftAdjust = "0.55";
  r.RightAdjust = "0";
  r.W90 = "3.05";
  r.SegmentLength = "700";
  r.Grade = "0";
  r.Capacity = "9036";
  r.DemandFlow = "0";
  r.PHF = "0.9";
  r.Q15 = "";
  r.LeftTurnPercent = "10";
  r.ThroughPercent = "70";
  r.RightTurnPercent = "20";
  EXPECT_EQ(analysis::formatProjectRecord(r), "0\n"
                                              "機車專用道運轉分析\n"
                                              "???\n???\n"
                                              "2008/1/5\n"
                                              "???\n???\n???\n???\n???\n???\n"
                                              "0\n2.5\n2\n2\n"
                                              "0.55 \n0 \n3.05 \n"
                                              "700\n0\n9036 \n"
                                              "0\n0.9\n???\n"
                                              "10\n70\n20\n");
}

TEST(ProjectRecord, PlanningRecordHoldsThreeTwoValueLines) {
  ProjectRecord r = filledRecord(2, 0);
  r.Analyst = "Wang Da Ming";
  r.Owner = "";
  const std::string text = analysis::formatProjectRecord(r);
  EXPECT_EQ(text, "2\n機車專用道運轉分析\nWangDaMing\n交通部\n2023/11/7\n07:00-09:00\nA-B\n"
                  "中山路\n???\n2030\nsummary\n"
                  "1\n1\n30000  0.90\n2\n0.10  0.55\n<超過6.5>  <超過13.0>\n");
}

TEST(ProjectRecord, FreeTextsLoseEveryWhiteSpaceAndEmptyOnesComeBackEmpty) {
  ProjectRecord r = filledRecord(0, 0);
  r.Title = "機車 專用道\t分析";
  r.Analyst = " Wang Da\tMing ";
  r.Agency = "交通\u3000部\u00a0局";
  r.AnalysisPeriod = "";
  r.FromTo = "\r\n";
  // Blanks, tabs, the ideographic space and the no-break space are all removed. A free text that
  // was empty or only white space reads back empty.
  const std::optional<ProjectRecord> read = parse(analysis::formatProjectRecord(r));
  ASSERT_TRUE(read);
  EXPECT_EQ(read->Title, "機車專用道分析");
  EXPECT_EQ(read->Analyst, "WangDaMing");
  EXPECT_EQ(read->Agency, "交通部局");
  EXPECT_EQ(read->AnalysisPeriod, "");
  EXPECT_EQ(read->FromTo, "");
  EXPECT_EQ(read->RoadName, "中山路");
}

TEST(ProjectRecord, LabelsKeepTheirTrailingBlankAndEmptyOnesReadAsQuestionMarks) {
  ProjectRecord r = filledRecord(0, 0);
  r.W90 = "2.23";
  r.Capacity = "";
  const std::string text = analysis::formatProjectRecord(r);
  EXPECT_NE(text.find("\n2.23 \n"), std::string::npos);
  const std::optional<ProjectRecord> read = parse(text);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->W90, "2.23");
  EXPECT_EQ(read->Capacity, "???");
}

TEST(ProjectRecord, AnEmptyInputStillTakesItsLine) {
  ProjectRecord r = filledRecord(1, 2);
  r.UpCycle = " ";
  // A text of one blank still gets a line of its own, so the record keeps its 60 lines and the
  // lines after it stay in place.
  const std::string text = analysis::formatProjectRecord(r);
  EXPECT_EQ(lineCount(text), 60);
}

TEST(ProjectRecord, ReadsBothDateFormsAndTakesAnyOtherAsNoDate) {
  struct Case {
    const char *token;
    std::optional<RecordDate> date;
  };
  const Case cases[] = {
      {"2008/1/5", RecordDate{2008, 1, 5}},
      {"2008/01/05", RecordDate{2008, 1, 5}},
      {"2008-01-05", RecordDate{2008, 1, 5}},
      {"2024/2/29", RecordDate{2024, 2, 29}},
      {"2023/2/29", std::nullopt},
      {"2008-1-5", std::nullopt},
      {"2008/13/1", std::nullopt},
      {"5/1/2008", std::nullopt},
      {"2008/1/5/", std::nullopt},
      {"2008年1月5日", std::nullopt},
      {"???", std::nullopt},
  };
  const std::string text = analysis::formatProjectRecord(filledRecord(0, 0));
  for (const Case &c : cases) {
    // The fifth line of a record is the date. Only y/m/d, padded or not, and yyyy-mm-dd with
    // two-digit month and day are read. Any other token, or a day the calendar lacks such as 29
    // February 2023, leaves the date empty without refusing the record.
    const std::optional<ProjectRecord> read = parse(replaceLine(text, 5, c.token));
    ASSERT_TRUE(read) << c.token;
    EXPECT_EQ(read->AnalysisDate, c.date) << c.token;
  }
}

TEST(ProjectRecord, RefusesABadValueAnywhere) {
  struct Case {
    int kind, analysisType, line;
    const char *value;
  };
  const Case cases[] = {
      {0, 0, 1, "3"},       // unknown kind
      {0, 0, 1, "-1"},      // unknown kind
      {0, 0, 1, "0x"},      // kind with a letter
      {0, 0, 12, "3"},      // analysis type out of range
      {0, 0, 14, "3"},      // left separation out of range
      {0, 0, 15, "-1"},     // right separation out of range
      {0, 0, 15, "1.0"},    // item index not an integer
      {0, 0, 13, "2.5x"},   // letter in a number
      {0, 0, 19, "450.5"},  // length not whole
      {0, 0, 20, "???"},    // grade missing
      {0, 0, 20, "1e300"},  // grade beyond any up-down
      {1, 1, 22, "two"},    // phase count
      {1, 2, 24, "1.5"},    // offset not whole
      {1, 2, 52, "25,000"}, // ADT
      {1, 0, 25, "0.9.0"},  // demand flow
      {2, 0, 12, "3"},      // area type out of range
      {2, 0, 13, "2"},      // road type out of range
      {2, 0, 15, "5"},      // design level out of range
      {2, 0, 14, "30000  O.9"}, {2, 0, 16, "0.10  x"},
  };
  for (const Case &c : cases) {
    const std::string text = replaceLine(
        analysis::formatProjectRecord(filledRecord(c.kind, c.analysisType)), c.line, c.value);
    EXPECT_FALSE(parse(text)) << "kind " << c.kind << " line " << c.line << " " << c.value;
  }
}

TEST(ProjectRecord, RefusesFilesThatHoldNoRecord) {
  // The inputs are no bytes, one blank line, bytes that decode as neither UTF-8 nor Big5, and a
  // kind with nothing after it.
  for (const std::string &bytes :
       {std::string(), std::string("  \r\n"), std::string("\xff\xfe\xff"), std::string("0\n")})
    EXPECT_FALSE(parse(bytes)) << bytes;
}

TEST(ProjectRecord, ReadsBig5FilesFromOlderSystems) {
  // The fixture is in Big5; the reader decodes it before parsing, which gives the same text as a
  // UTF-8 file.
  const std::optional<std::string> bytes =
      analysis::readFileBytes(FIXTURES_DIR "/operational_big5.RQF");
  ASSERT_TRUE(bytes);
  const std::optional<ProjectRecord> read = parse(*bytes);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->Title, "機車專用道運轉分析");
  EXPECT_EQ(read->Analyst, "王大明");
  EXPECT_EQ(read->RoadName, "中山路");
  EXPECT_EQ(read->AnalysisDate, (RecordDate{2008, 1, 5}));
  EXPECT_EQ(read->LaneWidth, "2.5");
  EXPECT_EQ(read->RightTurnPercent, "20");
}

TEST(ProjectRecord, FilesThatCannotBeOpenedAreReported) {
  // The folder name carries the process id so that parallel runs do not share it. Both a missing
  // file and a folder report cannotOpen.
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("project_record_" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  const std::string path = (folder / "plan.RQF").string();
  EXPECT_TRUE(analysis::readProjectFile(path, kRules).cannotOpen);
  EXPECT_TRUE(analysis::readProjectFile(folder.string(), kRules).cannotOpen);

  std::ofstream(path, std::ios::binary) << analysis::formatProjectRecord(filledRecord(0, 1));
  const analysis::RecordReading reading = analysis::readProjectFile(path, kRules);
  EXPECT_FALSE(reading.cannotOpen);
  EXPECT_EQ(reading.record, filledRecord(0, 1));
  std::filesystem::remove_all(folder);
}

TEST(FileText, DecodesUtf8AsItIsAndBig5ByItsCodePage) {
  EXPECT_EQ(analysis::decodeFileText("\xEF\xBB\xBF"
                                     "abc"),
            "abc");
  EXPECT_EQ(analysis::decodeFileText("機車"), "機車");
  // 機車 in Big5.
  EXPECT_EQ(analysis::decodeFileText("\xBE\xF7\xA8\xAE"), "機車");
  // A lone lead byte is neither.
  EXPECT_EQ(analysis::decodeFileText("\xBE"), std::nullopt);
}

} // namespace

// The fault names the line of the file and the value found there.
TEST(ProjectRecord, NamesTheLineAndTheValueOfAFault) {
  const std::string text = analysis::formatProjectRecord(filledRecord(0, 0));
  std::string crlf;
  for (char c : replaceLine(text, 13, "-5"))
    crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  const struct {
    const char *name;
    std::string bytes;
    analysis::RecordFault fault;
  } cases[] = {
      {"width out of range, CR LF", crlf, {13, "-5"}},
      {"unknown kind", replaceLine(text, 1, "3"), {1, "3"}},
      {"cut short after line 20", text.substr(0, text.find("\n8123 \n")), {21, ""}},
      {"surplus value", text + "surplus\n", {28, "surplus"}},
      {"long analyst",
       replaceLine(text, 3, std::string(40000, 'x')),
       {3, std::string(analysis::kFaultValueLength, 'x') + "…"}},
      {"not UTF-8 nor Big5", "\xff\xfe\xff", {0, ""}},
  };
  for (const auto &c : cases) {
    const analysis::RecordReading reading = analysis::parseProjectRecord(c.bytes, kRules);
    EXPECT_FALSE(reading.record) << c.name;
    EXPECT_EQ(reading.fault, c.fault) << c.name;
  }
}

// The year is written with four digits, and a date before the first the date control shows
// reads as no date rather than as a different one.
TEST(ProjectRecord, WritesFourDigitYearsAndTakesNoDateBeforeTheControlsFirst) {
  ProjectRecord r = filledRecord(2, 0);
  r.AnalysisDate = RecordDate{999, 1, 1};
  const std::string text = analysis::formatProjectRecord(r);
  // The year 999 is written as 0999, and the date line is followed directly by the period line.
  EXPECT_EQ(text.substr(text.find("\n0999")), "\n0999/1/1\n" + text.substr(text.find("07:00")));
  // 1752/9/14 is the first date read and equals kEarliestDate; anything earlier, even a real
  // calendar day, reads as no date.
  const struct {
    const char *token;
    std::optional<RecordDate> date;
  } cases[] = {{"0999/1/1", std::nullopt},
               {"1752/9/13", std::nullopt},
               {"1752/9/14", analysis::kEarliestDate},
               {"9999/12/31", RecordDate{9999, 12, 31}}};
  for (const auto &c : cases) {
    const std::optional<ProjectRecord> read = parse(replaceLine(text, 5, c.token));
    ASSERT_TRUE(read) << c.token;
    EXPECT_EQ(read->AnalysisDate, c.date) << c.token;
  }
}
