// The planning computation: the design service flow SFd = AADT x K x D / PHF, the lane width and
// maximum service flow the service-flow table gives for it, and the captions of the table's
// bands. Qt-free; the window shows what these return.
#pragma once

#include "analysis/table_files.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace planning {

// The service-flow table (RQFsf.ini), 11 x 11: row 0 the widths in columns 1 to 10; rows 1 to 5
// suburban and rural, rows 6 to 10 urban, each with its level code (0 A ... 4 E) in column 0 and
// the upper bounds of the service flow per width in columns 1 to 10.
using SfTable = analysis::Table;
inline constexpr int kSfRows = 11;
inline constexpr int kBands = 10;

// Area types of radgro_type and the design levels of cbo_los.
enum AreaType { Urban = 0, Suburban = 1, Rural = 2 };
inline constexpr int kAreaTypes = 3;
inline constexpr int kLevels = 5;

// The texts of the demand edits and the chosen items, as the window holds them.
struct DemandFlowInputs {
  std::string aadt;
  std::string phf;
  std::string k;
  std::string d;
  int areaType = Urban;
  int level = 2;
};

// The factors as a computation reads them: K and D are kept by the window (FactorK, FactorD).
struct DemandFactors {
  std::optional<int> aadt;
  std::optional<float> phf, k, d;
};
DemandFactors ReadDemandFactors(const DemandFlowInputs &in);

// SFd, formed in extended precision and kept in single precision. Empty when a text is no
// number, when PHF is 0 (no division by zero) or when the result is not finite.
std::optional<float> DesignServiceFlow(const DemandFactors &factors);

// Service flows, the maximum service flow and the band bounds: five significant digits, exponent
// form from 100000 on ("1833.3", "2370", "1.2346e+05").
std::string FlowText(float flow);
// The flow a label shows, read back as the compute button of manual mode reads it.
std::optional<float> ReadFlowText(std::string_view text);

// The width of the look-up, -1 when the table has none for sfd, and the maximum service flow of
// the band found.
struct LaneWidth {
  float width = -1;
  float maxServiceFlow = 0;
  bool found() const { return width != -1; }
};

// The band of sfd in the row of the area type and level. The candidate rows are 6 to 10 (urban)
// or 1 to 5, those whose column 0 holds the level's code; bands are upper-inclusive. When more
// than one row carries the code, the last one decides, also when it has no band for sfd.
// An area type or level out of range finds nothing.
LaneWidth LookUpLaneWidth(const SfTable &table, float sfd, int areaType, int level);

// What the result labels show for a look-up: lab_widone, lab_widtwo, lab_MSF.
struct LaneWidthTexts {
  std::string oneWay;
  std::string twoWay;
  std::string maxServiceFlow;
};
inline constexpr const char *kOneWayExceeded = "<超過6.5>";
inline constexpr const char *kTwoWayExceeded = "<超過13.0>";
inline constexpr const char *kNoMaxServiceFlow = "--";
LaneWidthTexts LaneWidthTextsOf(const LaneWidth &width);

// The captions of the ten band labels for the area type and level: the row by position
// (level + 1, plus 5 when urban). Empty when the area type or level is out of range.
std::optional<std::array<std::string, kBands>> BandCaptions(const SfTable &table, int areaType,
                                                            int level);

} // namespace planning
