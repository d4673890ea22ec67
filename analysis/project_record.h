// The project record (.RQF file) of the three analysis kinds, without Qt: the values a window
// saves, the reader that checks all of them before a window is made, and the writer.
//
// The file is text with one value a line (kind 2 has three lines of two values separated by two
// blanks). The reader takes white-space separated tokens in order and does not care where the
// lines end (LF or CR LF); it decodes UTF-8 or, for older files, Big5 (code page 950). The
// writer writes UTF-8 with LF line ends, and every value as exactly one token:
//   - free texts (title, basic data) lose every white-space character; an empty basic-data text
//     is written "???" and read back empty;
//   - computed labels are written as their text and one blank, "???" when empty; "???" is read
//     back as it stands;
//   - the date is written "yyyy/M/d" with a four-digit year; "yyyy/M/d" and "yyyy-MM-dd" are
//     read, any other token and any date the date control cannot show reads as no date (the
//     window then shows today);
//   - item indexes and inputs as they stand. The window gives every input as one token (an
//     empty edit as its reset text); the writer removes white space and writes an empty value as
//     "???" so that no line goes missing.
// The reader takes an input only when the window would take it typed into that input: it checks
// each value with the input's own rule (the edit's length, the characters, the range), so that a
// window never shows a value its inputs refuse. Free texts are read as the writer writes them.
// Saving the same values twice writes the same bytes.
#pragma once

#include "analysis/input_rules.h"

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace analysis {

struct RecordDate {
  int year = 2000;
  int month = 1;
  int day = 1;
  bool operator==(const RecordDate &) const = default;
};

// The values of one project record. Texts are UTF-8; inputs and labels hold the control's text.
struct ProjectRecord {
  // 0 operational (TChiForm), 1 planning and design (TChiForm1), 2 planning (TChiForm2).
  int Kind = 0;

  // Every kind.
  std::string Title;
  std::string Analyst;
  std::string Agency;
  // Empty when the file's date could not be read.
  std::optional<RecordDate> AnalysisDate;
  std::string AnalysisPeriod;
  std::string FromTo;
  std::string RoadName;
  std::string Owner;
  std::string AnalysisYear;
  std::string ProjectSummary;

  // Kinds 0 and 1.
  int AnalysisType = 0; // 0 uninterrupted, 1 isolated signal, 2 signals up- and downstream
  std::string LaneWidth;
  int LeftSeparation = 0;
  int RightSeparation = 0;
  std::string LeftAdjust;  // label
  std::string RightAdjust; // label
  std::string W90;         // label
  std::string SegmentLength;
  std::string Grade;
  std::string Capacity; // label
  // Analysis type 1: own phases 1 and 2, green, amber and red each.
  std::string PhaseCount;
  std::string Cycle;
  std::array<std::string, 6> Timings;
  // Analysis type 2: phases 1 to 4 of each, green, amber and red each.
  std::string UpPhaseCount;
  std::string UpCycle;
  std::string UpOffset;
  std::array<std::string, 12> UpTimings;
  std::string DownPhaseCount;
  std::string DownCycle;
  std::string DownOffset;
  std::array<std::string, 12> DownTimings;
  // Kind 1.
  std::string ADT;
  // Kinds 1 and 2.
  std::string KFactor;
  std::string DFactor;
  // Kinds 0 and 1.
  std::string DemandFlow;
  // Every kind but written on different lines.
  std::string PHF;
  // Kinds 0 and 1.
  std::string Q15; // label
  std::string LeftTurnPercent;
  std::string ThroughPercent;
  std::string RightTurnPercent;

  // Kind 2.
  int AreaType = 0; // 0 urban, 1 suburban, 2 rural
  int RoadType = 0; // 0 ring, 1 radial
  std::string AADT;
  int DesignLos = 0;       // 0 to 4 for A to E
  std::string OneWayWidth; // label, may be "<超過6.5>"
  std::string TwoWayWidth; // label

  bool operator==(const ProjectRecord &) const = default;
};

// The earliest date the windows' date control shows; a record's earlier date is no date.
inline constexpr RecordDate kEarliestDate{1752, 9, 14};

// The longest free text the basic-data edits take (in UTF-16 code units, as the edits count).
inline constexpr int kFreeTextMaxLength = 32767;

// The number of lines of a record: kind 0 has 27, 35 or 57 lines (analysis type 0, 1, 2),
// kind 1 has 30, 38 or 60, kind 2 has 17. Zero for a kind that has no record.
int recordLineCount(int kind, int analysisType);

// The rules of the inputs a record fills: those the windows of the edition check typed values
// with.
struct RecordRules {
  InputRuleSet analysisInputs = InputRules;          // kinds 0 and 1
  Q60Rule q60FromDailyTraffic = Q60FromDailyTraffic; // kind 1 derives its Q60 with it
  std::span<const InputRule> planningInputs{};       // kind 2
};

// Where a record went wrong: the line of the file and the value found there (at most
// kFaultValueLength characters of it, for the message). Line 0: the file as a whole (text
// neither UTF-8 nor Big5); a missing value names the line after the last and an empty value.
struct RecordFault {
  int line = 0;
  std::string value;
  bool operator==(const RecordFault &) const = default;
};
inline constexpr std::size_t kFaultValueLength = 40;

struct RecordReading {
  // Set when the file could be read and all its values are sound.
  std::optional<ProjectRecord> record;
  // Set when the file could be read but holds no sound record.
  std::optional<RecordFault> fault;
  // The file could not be read at all (missing, a folder, no permission).
  bool cannotOpen = false;
};

// Parses a whole record. No record but a fault when anything is wrong: text neither UTF-8 nor
// Big5, an unknown kind, a missing or surplus value, an item index out of range, an input its
// rule refuses, a free text longer than its edit takes.
RecordReading parseProjectRecord(std::string_view bytes, const RecordRules &rules);

// Reads and parses the file at path.
RecordReading readProjectFile(const std::string &path, const RecordRules &rules);

// The record as the file holds it (UTF-8, LF line ends).
std::string formatProjectRecord(const ProjectRecord &record);

} // namespace analysis
