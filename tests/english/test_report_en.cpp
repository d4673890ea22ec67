// The English report pages: the shared page writer with the English profile.
#include "english/report_en.h"
#include "support/english_messages.h"
#include "support/golden_page.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace analysis;

// The note of analysis type 2 comes from the English text set.
[[maybe_unused]] const bool kEnglish = (UseEnglishMessages(), true);

// A new English window: "Guide Bar" on both sides and the capacity in six digits.
AnalysisReportValues newWindow() {
  AnalysisReportValues v;
  v.LogoPath = "/usr/share/pellwick/Img/ZEV.gif";
  v.SmallLogoPath = "/usr/share/pellwick/Img/zev_logo_s.gif";
  v.basicData.panel_title = "Motorcycle_Lane_Operational_Analysis";
  v.basicData.DateTimePicker = "5/3/24";
  // The lane width here is "2.5"; the design test below checks a different percentage row, so only
  // this window's text values feed the page.
  v.edt_width = "2.5";
  // Both separations hold an item here; the separation test sets the left one to -1 to see how the
  // later pieces lose or keep their row openings.
  v.Cbo_LSep = GuideBar;
  v.Cbo_RSep = GuideBar;
  v.lab_L = "-0.32";
  v.lab_R = "-0.32";
  v.lab_W90 = "1.86";
  v.edt_length = "700";
  v.edt_grad = "0";
  v.lab_cu1 = "7114.5";
  v.edt_phf = "0.9";
  // Demand starts at zero in the plain window; the affected and design builders overwrite edt_Q60
  // (and lab_Q15) with their own flows.
  v.edt_Q60 = "0";
  v.lab_Q15 = "0";
  // The three turning shares add up to 100 (10 + 70 + 20); the design test finds the right share
  // as "20 %" on the page.
  v.edt_percent_left = "10";
  v.edt_percent_direct = "70";
  v.edt_percent_right = "20";
  v.edt_phaseN = "2";
  v.edt_cycle = "20";
  v.edt_upphaseN = "4";
  v.edt_upcycle = "20";
  v.edt_uptimedif = "2";
  v.edt_downphaseN = "4";
  v.edt_downcycle = "20";
  v.edt_downtimedif = "2";
  return v;
}

LaneResults laneResults() {
  LaneResults r;
  // The leading spaces are kept: the operational test expects "Simulation Run Times:   3 " with
  // them, so the page copies this text unchanged.
  r.ept_resSimNum = "  3";
  // The third row carries markup characters and empty cells so the tests can see that result cells
  // reach the page escaped.
  const char *const rows[][10] = {
      {"5", "7", "2500", "18.2", "B", "25.3", "40", "25.1", "40.2", "C"},
      {"6", "7", "2400", "8.0", "A", "9.5", "15", "30.2", "44.8", "A"},
      {"<script>", "7", "&", "\"", "", "", "", "", "", ""},
  };
  // Grid rows are filled from index 1, leaving row 0 and every row past the third at their
  // defaults; each source row holds ten cells.
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < kResultColumns; ++col)
      r.ResultGrid[row + 1][col] = rows[row][col];
  return r;
}

AnalysisReportValues affectedAfterSimulation() {
  AnalysisReportValues v = newWindow();
  // The analyst name carries a tag; the operational test expects "<b>Ann" to be absent, so the
  // page escapes it.
  v.basicData.edt_anaman = "<b>Ann</b>";
  v.radgro_analysis = AffectedSignal;
  v.edt_Q60 = "1249";
  v.lab_Q15 = "1387.78";
  // Phase p gets {"1p","3",p} upstream and {"2p","4",p} downstream, so upstream phase 4 is
  // {"14","3","4"}, whose first text is the 14 sec green time the test finds.
  for (int phase = 0; phase < 4; ++phase) {
    const std::string p = std::to_string(phase + 1);
    v.PhaseControls[Intersection::Upstream][phase] = {"1" + p, "3", p};
    v.PhaseControls[Intersection::Downstream][phase] = {"2" + p, "4", p};
  }
  v.laneResults = laneResults();
  v.chainResults = ChainResults{"28.3", "41.9", "C", "30.1", "44.5", "B"};
  return v;
}

AnalysisReportValues newDesignWindow() {
  AnalysisReportValues v = newWindow();
  v.basicData.panel_title = "Motorcycle_Lane_Plannig_and_Design_Analysis";
  v.edt_ADT = "20000";
  v.edt_K = "0.1";
  v.edt_D = "0.55";
  v.edt_Q60 = "1100";
  return v;
}

TEST(EnglishReport, OperationalWindowAfterAnAffectedSimulation) {
  const std::string page =
      AnalysisReportPage(affectedAfterSimulation(), AnalysisWindow::Operational, english::kReport);
  expectGolden(page, "operational_affected.htm");
  // Four phases with three times each give 12 per intersection, 2 × 12 for the two, plus the two
  // cycles.
  EXPECT_EQ(count(page, " 　sec</td>"), 2 + 2 * 12) << "cycles and phase times";
  EXPECT_NE(page.find(">Green Time(Uptream Phase 4)</td><td width=150 align=\"center\">14 　sec"),
            std::string::npos);
  EXPECT_NE(page.find(">Red Time(Downstream Phase 4)</td><td width=150 align=\"center\">4 　sec"),
            std::string::npos);
  // Only three grid rows hold text, yet the page writes every row, so empty cells still count.
  EXPECT_EQ(count(page, "<td align=\"center\" width=\"10%\">"), 500) << "50 rows of 10 cells";
  EXPECT_EQ(page.find("bgcolor"), std::string::npos);
  EXPECT_NE(page.find("Simulation Run Times:   3 </td></tr>"), std::string::npos);
  // This sentence comes from the English text set installed by kEnglish at start-up.
  EXPECT_NE(page.find("Affected Signalized Intersection the simulation takes"), std::string::npos);
  EXPECT_EQ(page.find("<script>"), std::string::npos);
  EXPECT_EQ(page.find("<b>Ann"), std::string::npos);
}

TEST(EnglishReport, NewPlanningAndDesignWindow) {
  const std::string page =
      AnalysisReportPage(newDesignWindow(), AnalysisWindow::PlanningDesign, english::kReport);
  expectGolden(page, "design_uninterrupted.htm");
  EXPECT_NE(page.find("\t\t\t\t\t\tZEV QARN Motorcycle Lane Planning and Design Analysis"),
            std::string::npos);
  // The design window uses the long "W90(W90)" label, while the operational window uses the short
  // ">W90</td>" checked further down.
  EXPECT_NE(page.find(">W90(W90)</td>"), std::string::npos);
  EXPECT_EQ(page.find("Timing Plan"), std::string::npos);
  EXPECT_EQ(page.find("Note:"), std::string::npos) << "the demand note belongs to type 2";
  // One title cell and nine common cells, plus nine demand pieces in this window against six in
  // the operational one.
  EXPECT_EQ(count(page, "<td width=300 align=\"center\">"), 1 + 9 + 9);
  EXPECT_NE(page.find(">Design Annual Average Daily Traffic(AADT)</td><td width=150 "
                      "align=\"center\">20000 　vpd</td>"),
            std::string::npos);
  EXPECT_NE(page.find(">Right Turning Percentage(%)</td><td width=150 align=\"center\">20 %</td>"),
            std::string::npos);
}

TEST(EnglishReport, OperationalWindowHasSixDemandPiecesAndTheShortW90Label) {
  const std::string page =
      AnalysisReportPage(newWindow(), AnalysisWindow::Operational, english::kReport);
  EXPECT_EQ(count(page, "<td width=300 align=\"center\">"), 1 + 9 + 6);
  EXPECT_NE(page.find(">W90</td>"), std::string::npos);
  EXPECT_NE(page.find(">Peak Hour Demand Flow Rate</td>"), std::string::npos);
}

TEST(EnglishReport, RowsKeepTheirCellsInTheUninterruptedType) {
  AnalysisReportValues v = affectedAfterSimulation();
  v.radgro_analysis = Uninterrupted;
  const std::string page = AnalysisReportPage(v, AnalysisWindow::Operational, english::kReport);
  // With the English profile the uninterrupted type still writes all 500 result cells.
  EXPECT_EQ(count(page, "<td align=\"center\" width=\"10%\">"), 500);
  // The Chinese page of the same window leaves the rows empty.
  EXPECT_EQ(count(AnalysisReportPage(v, AnalysisWindow::Operational), "width=\"10%\">"), 0);
}

TEST(EnglishReport, ASeparationWithoutItemShiftsTheLaterPieces) {
  AnalysisReportValues v = newWindow();
  // -1 selects no item, so the left separation piece writes nothing.
  v.Cbo_LSep = -1;
  const std::string page = AnalysisReportPage(v, AnalysisWindow::Operational, english::kReport);
  EXPECT_EQ(page.find("Median Type(Left)"), std::string::npos);
  // Piece 3 (right separation) still opens a row, piece 4 (L) does not, piece 5 (R) does.
  EXPECT_NE(page.find("<tr><td width=300 align=\"center\">Median Type(Right)"), std::string::npos);
  // This piece begins after a line break without "<tr>", because the row it would close belonged
  // to the dropped left piece.
  EXPECT_NE(page.find("\n<td width=300 align=\"center\">Left lane Width"), std::string::npos);
  EXPECT_NE(page.find("<tr><td width=300 align=\"center\">Right lane Width"), std::string::npos);
}

} // namespace
