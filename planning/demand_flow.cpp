/*
 * Turns the window's four demand texts into the design service flow and looks up what the
 * service-flow table gives for it. ReadDemandFactors parses the texts into optional numbers, and
 * DesignServiceFlow forms SFd from them. LookUpLaneWidth finds the lane width and maximum service
 * flow for that SFd, and LaneWidthTextsOf turns the result into label texts. BandCaptions reads
 * the same table but picks its row by position, not by the level code in column 0.
 */
#include "planning/demand_flow.h"

#include "analysis/numbers.h"

#include <cmath>

namespace planning {

namespace {

// Keeps the row arithmetic of both look-ups inside the table's 11 rows.
bool validItems(int areaType, int level) {
  return areaType >= 0 && areaType < kAreaTypes && level >= 0 && level < kLevels;
}

// The rows of an area type: urban 6 to 10, suburban and rural 1 to 5.
int firstRow(int areaType) { return areaType == Urban ? 6 : 1; }

// The width text: up to 15 significant digits of the single-precision width.
std::string widthText(float width) { return analysis::generalText(width, 15); }

} // namespace

DemandFactors ReadDemandFactors(const DemandFlowInputs &in) {
  return {analysis::parseWholeNumber(in.aadt), analysis::parseSingle(in.phf),
          analysis::parseSingle(in.k), analysis::parseSingle(in.d)};
}

std::optional<float> DesignServiceFlow(const DemandFactors &f) {
  // Any factor that failed to parse, or a PHF of 0, gives no SFd; the check comes before the
  // division.
  if (!f.aadt || !f.phf || !f.k || !f.d || *f.phf == 0)
    return std::nullopt;
  // Example: AADT 20000, K 0.10, D 0.55, PHF 0.90 gives 20000 × 0.10 × 0.55 / 0.90 = 1222.22…,
  // which FlowText writes as "1222.2".
  const long double sfd =
      static_cast<long double>(*f.aadt) * *f.k * *f.d / static_cast<long double>(*f.phf);
  const float stored = static_cast<float>(sfd);
  // A value that is not finite once it is narrowed to float is refused here, so callers only ever
  // see finite flows.
  if (!std::isfinite(stored))
    return std::nullopt;
  return stored;
}

std::string FlowText(float flow) { return analysis::generalText(flow, 5); }

std::optional<float> ReadFlowText(std::string_view text) { return analysis::parseSingle(text); }

LaneWidth LookUpLaneWidth(const SfTable &table, float sfd, int areaType, int level) {
  LaneWidth result;
  if (!validItems(areaType, level))
    return result;
  const int first = firstRow(areaType);
  for (int row = first; row < first + kLevels; ++row) {
    // Matches the level against the code in column 0, so a row counts only when that code is
    // exactly 0.0, 1.0 and so on.
    if (table.at(row, 0) != static_cast<float>(level))
      continue;
    // Clears any earlier match, so the last matching row decides even when it has no band for sfd.
    result = LaneWidth{};
    for (int column = 1; column <= kBands; ++column) {
      // Takes the first column whose bound is at or above sfd. If column 1 holds 1000 and column 2
      // holds 1500, sfd 1222.2 lands in column 2.
      if (sfd <= table.at(row, column)) {
        result = {table.at(0, column), table.at(row, column)};
        break;
      }
    }
  }
  return result;
}

LaneWidthTexts LaneWidthTextsOf(const LaneWidth &width) {
  if (!width.found())
    return {kOneWayExceeded, kTwoWayExceeded, kNoMaxServiceFlow};
  // The two-way width is twice the one-way width. Both are written with 15 digits; the flow is
  // written with five.
  return {widthText(width.width), widthText(2 * width.width), FlowText(width.maxServiceFlow)};
}

std::optional<std::array<std::string, kBands>> BandCaptions(const SfTable &table, int areaType,
                                                            int level) {
  if (!validItems(areaType, level))
    return std::nullopt;
  // Urban level 2 reads row 2 + 1 + 5 = 8, and rural level 2 reads row 3.
  const int row = level + 1 + (areaType == Urban ? 5 : 0);
  std::array<std::string, kBands> captions;
  // Band 1 has only an upper bound. Band k runs from the bound in column k to the bound in column
  // k + 1.
  captions[0] = "          SF≦" + FlowText(table.at(row, 1));
  for (int k = 1; k < kBands; ++k)
    captions[k] = FlowText(table.at(row, k)) + "＜SF≦" + FlowText(table.at(row, k + 1));
  return captions;
}

} // namespace planning
