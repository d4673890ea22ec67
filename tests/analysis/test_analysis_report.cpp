/*
 * Golden-page and structural tests of AnalysisReportPage, which turns a filled
 * AnalysisReportValues and the window kind into one HTML page. newWindow holds a fresh operational
 * window's defaults. typeProjectDescription, laneResults and chainResults add texts full of markup
 * characters, and isolatedWindow and affectedWindow layer these onto the defaults for analysis
 * types 1 and 2. The golden tests compare whole pages with stored files through expectGolden. The
 * remaining tests count substrings to pin escaping, picture URLs, pieces per analysis type,
 * highlighted result rows and the chain table, and they call PictureSource and IsMarkedResultRow
 * directly.
 */
#include "analysis/analysis_report.h"
#include "support/golden_page.h"

#include <gtest/gtest.h>

#include <string>

namespace analysis {
namespace {

// A new operational window: the defaults of its controls.
AnalysisReportValues newWindow() {
  // These values are the labels a new window computes (L 0.55, R 0, W90 3.05, capacity 9036), so
  // the uninterrupted page shows a just-opened window.
  AnalysisReportValues v;
  v.LogoPath = "/usr/share/motorcycle/Img/ZEV.gif";
  v.SmallLogoPath = "/usr/share/motorcycle/Img/zev_logo_s.gif";
  v.basicData.panel_title = "機車專用道運轉分析";
  // A fixed date keeps the golden pages stable, while a real new window starts on today's date.
  v.basicData.DateTimePicker = "2024/5/3";
  v.edt_width = "2.5";
  v.lab_L = "0.55";
  v.lab_R = "0";
  v.lab_W90 = "3.05";
  v.edt_length = "0";
  v.edt_grad = "0";
  v.lab_cu1 = "9036";
  v.edt_phaseN = "2";
  v.edt_cycle = "20";
  v.edt_upphaseN = "4";
  v.edt_upcycle = "20";
  v.edt_uptimedif = "0";
  v.edt_downphaseN = "4";
  v.edt_downcycle = "20";
  v.edt_downtimedif = "0";
  return v;
}

// A project description typed with the characters HTML reads as markup.
void typeProjectDescription(AnalysisReportValues &v) {
  // Each field carries <, >, &, quotes or apostrophes, so the golden pages pin how each one is
  // escaped. edt_jurisdict holds an entity so the page has to treat it as ordinary typed text.
  BasicData &b = v.basicData;
  b.edt_anaman = "<b>王大明</b>";
  b.edt_junction = "中正路/北向 & \"南向\"";
  b.edt_compan = "A&B 'Co' <Ltd>";
  b.edt_FD = "1K+200 > 0K+800";
  b.edt_jurisdict = "&amp; is typed as is";
  b.edt_anatime = "07:00~09:00";
  b.edt_anayear = "2030";
  b.edt_prodescript = "<script>alert(\"x\")</script>";
}

// A simulation's lane results: rows of links 5, 6 and 9 with lanes 6 and 7, blanks around some.
LaneResults laneResults() {
  LaneResults r;
  r.ept_resSimNum = "10";
  // Five rows of ten columns. Padded texts such as " 5 " and "7 " check that marking ignores
  // surrounding blanks, and "<9>" in the fifth row must not count as link 9.
  const char *const rows[][10] = {
      {" 5 ", "6", "1200", "12.5", "B", "20.1", "35", "28.5", "45.0", "C"},
      {" 5 ", " 7", "2500", "18.2", "B", "25.3", "40", "25.1", "40.2", "C"},
      {"6", "7", "2400", "8.0", "A", "9.5", "15", "30.2", "44.8", "A"},
      {"9", "7 ", "2300", "30.5", "D", "38.0", "60", "18.7", "41.0", "D"},
      {"<9>", "7", "&", "\"", "", "", "", "", "", ""},
  };
  // Only five rows are filled. The page still shows all fifty grid rows.
  for (int row = 0; row < 5; ++row)
    for (int col = 0; col < kResultColumns; ++col)
      r.ResultGrid[row][col] = rows[row][col];
  return r;
}

// The chain texts also hold markup characters, so escaping is checked in the chain table too.
ChainResults chainResults() { return {"28.3", "41.9", "C", "<b>30.1</b>", "44 & 45", "\"B\""}; }

// Type 1 on the operational window: a left separator with no selection, a guide bar on the right,
// a 65-second cycle and three own phases.
AnalysisReportValues isolatedWindow() {
  AnalysisReportValues v = newWindow();
  typeProjectDescription(v);
  v.radgro_analysis = IsolatedSignal;
  // -1 means the combo box has no selected item. SeparatorWithoutItemIsLeftOut shows that such a
  // separator piece is left off the page.
  v.Cbo_LSep = -1; // its text typed over
  v.Cbo_RSep = GuideBar;
  // An empty L label checks how a blank value cell is written.
  v.lab_L = "";
  v.lab_R = "-0.32";
  v.edt_length = "300";
  v.edt_grad = "-2";
  v.lab_cu1 = "5422";
  v.edt_cycle = "65";
  v.PhaseControls[Intersection::Own][0] = {"30", "3", "2"};
  v.PhaseControls[Intersection::Own][1] = {"25", "3", "2"};
  v.PhaseControls[Intersection::Own][2] = {"40", "4", "4"}; // phase 3 is not reported
  v.laneResults = laneResults();
  return v;
}

// Type 2 with the planning-design title. It has no large logo, and its small logo path is full of
// characters that must be percent-encoded.
AnalysisReportValues affectedWindow() {
  AnalysisReportValues v = newWindow();
  typeProjectDescription(v);
  v.LogoPath = "";
  v.SmallLogoPath = "/home/王 a/#1?%&<x>\"/zev_logo_s.gif";
  v.basicData.panel_title = "機車專用道設計分析";
  v.radgro_analysis = AffectedSignal;
  v.Cbo_LSep = Physical;
  v.Cbo_RSep = Marking;
  v.lab_L = "-0.55";
  v.lab_W90 = "1.95";
  v.edt_length = "450";
  v.lab_cu1 = "4120";
  v.edt_upphaseN = "3";
  v.edt_upcycle = "90";
  v.edt_uptimedif = "15";
  v.edt_downphaseN = "4";
  v.edt_downcycle = "120";
  v.edt_downtimedif = "-20";
  // Each phase gets distinct texts so a swapped cell shows in the golden page. For phase index 0,
  // p is "1", which gives upstream {"11", "3", "1"} and downstream {"21", "4", "1"}.
  for (int phase = 0; phase < 4; ++phase) {
    const std::string p = std::to_string(phase + 1);
    v.PhaseControls[Intersection::Upstream][phase] = {"1" + p, "3", p};
    v.PhaseControls[Intersection::Downstream][phase] = {"2" + p, "4", p};
  }
  v.laneResults = laneResults();
  v.chainResults = chainResults();
  return v;
}

TEST(AnalysisReportGolden, UninterruptedFlow) {
  expectGolden(AnalysisReportPage(newWindow(), AnalysisWindow::Operational),
               "report_uninterrupted.htm");
}

TEST(AnalysisReportGolden, IsolatedIntersectionWithLaneResults) {
  expectGolden(AnalysisReportPage(isolatedWindow(), AnalysisWindow::Operational),
               "report_isolated.htm");
}

TEST(AnalysisReportGolden, AffectedIntersectionOfPlanningDesignWindow) {
  expectGolden(AnalysisReportPage(affectedWindow(), AnalysisWindow::PlanningDesign),
               "report_affected.htm");
}

// The page must open with the html tag, a UTF-8 meta tag and a style block. It must use exactly
// one standard opacity rule and no filter property.
TEST(AnalysisReport, DeclaresUtf8AndUsesStandardOpacity) {
  const std::string page = AnalysisReportPage(newWindow(), AnalysisWindow::Operational);
  // rfind with start 0 can only match at position 0, so it returns 0 exactly when the page begins
  // with this text.
  EXPECT_EQ(page.rfind("<html><meta charset=\"utf-8\"><style>", 0), 0u);
  EXPECT_EQ(count(page, "opacity:0.35;"), 1);
  EXPECT_EQ(count(page, "filter"), 0);
  // The page ends after its last table.
  EXPECT_EQ(page.substr(page.size() - 9), "</table>\n");
  EXPECT_EQ(count(page, "</body>") + count(page, "</html>"), 0);
}

// Every text of a control goes into the page as plain text, however many there are.
TEST(AnalysisReport, EveryControlTextShowsAsTyped) {
  const std::string typed = "<b>&\"'";
  const std::string shown = "&lt;b&gt;&amp;&quot;'";
  AnalysisReportValues v = affectedWindow();
  // There are thirty single texts. The laneResults and chainResults optionals must already be set
  // for -> to work, and affectedWindow sets both.
  for (std::string *text : {&v.basicData.panel_title,
                            &v.basicData.edt_anaman,
                            &v.basicData.edt_junction,
                            &v.basicData.edt_compan,
                            &v.basicData.edt_FD,
                            &v.basicData.edt_jurisdict,
                            &v.basicData.DateTimePicker,
                            &v.basicData.edt_anatime,
                            &v.basicData.edt_anayear,
                            &v.basicData.edt_prodescript,
                            &v.edt_width,
                            &v.lab_L,
                            &v.lab_R,
                            &v.lab_W90,
                            &v.edt_length,
                            &v.edt_grad,
                            &v.lab_cu1,
                            &v.edt_upphaseN,
                            &v.edt_upcycle,
                            &v.edt_uptimedif,
                            &v.edt_downphaseN,
                            &v.edt_downcycle,
                            &v.edt_downtimedif,
                            &v.laneResults->ept_resSimNum,
                            &v.chainResults->lab_travelSpeed567,
                            &v.chainResults->lab_freeSpeed567,
                            &v.chainResults->lab_lvlService567,
                            &v.chainResults->lab_travelSpeed890,
                            &v.chainResults->lab_freeSpeed890,
                            &v.chainResults->lab_lvlService890})
    *text = typed;
  // Only the two neighbours' grids are filled: 2 intersections × 4 phases × 3 times gives the 24
  // phase texts.
  for (Intersection at : {Intersection::Upstream, Intersection::Downstream})
    for (int phase = 0; phase < 4; ++phase)
      v.PhaseControls[at][phase] = {typed, typed, typed};
  // Every row of the grid is overwritten, not just the five that laneResults set, so all 50 × 10
  // cells carry the typed text.
  for (auto &row : v.laneResults->ResultGrid)
    row.fill(typed);
  const std::string page = AnalysisReportPage(v, AnalysisWindow::Operational);
  // The raw text must never appear. In the escaped form the apostrophe stays as typed.
  EXPECT_EQ(count(page, typed), 0);
  EXPECT_EQ(count(page, shown), 30 + 24 + 500); // the texts above, the phase times, the grid
}

TEST(AnalysisReport, PicturePathsAreUrlsInTheirAttributes) {
  const std::string page = AnalysisReportPage(affectedWindow(), AnalysisWindow::Operational);
  // affectedWindow clears LogoPath, so the layer image gets an empty src.
  EXPECT_EQ(count(page, "<img id=\"layer\" src=\"\" style="), 1); // no picture found at start
  // The small logo path becomes a file URL. Every non-ASCII character appears as its UTF-8 bytes
  // in percent form, and space, #, ?, %, &, <, > and quote are percent-encoded.
  EXPECT_EQ(count(page, "src=\"file:///home/%E7%8E%8B%20a/%231%3F%25%26%3Cx%3E%22/"
                        "zev_logo_s.gif\">"),
            1);
}

TEST(PictureSource, PathsAsUrls) {
  EXPECT_EQ(PictureSource(""), "");
  EXPECT_EQ(PictureSource("/usr/share/a-b_c.d~/ZEV.gif"), "file:///usr/share/a-b_c.d~/ZEV.gif");
  EXPECT_EQ(PictureSource("Img/ZEV.gif"), "Img/ZEV.gif");
  EXPECT_EQ(PictureSource("/a b/#?%"), "file:///a%20b/%23%3F%25");
}

// Sections hold one and nine pieces, plus 8 timing pieces for type 1 and 30 for type 2.
TEST(AnalysisReport, PiecesPerAnalysisType) {
  const std::string piece = "<td width=300 align=\"center\">";
  // v is reused, so only radgro_analysis changes between the three counts.
  AnalysisReportValues v = newWindow();
  EXPECT_EQ(count(AnalysisReportPage(v, AnalysisWindow::Operational), piece), 10);
  v.radgro_analysis = IsolatedSignal;
  EXPECT_EQ(count(AnalysisReportPage(v, AnalysisWindow::Operational), piece), 18);
  v.radgro_analysis = AffectedSignal;
  const std::string affected = AnalysisReportPage(v, AnalysisWindow::Operational);
  EXPECT_EQ(count(affected, piece), 40);
  // The type-2 timing section has one heading row spanning six columns and shows the
  // affected-intersection caption once.
  EXPECT_EQ(count(affected, "<th align=\"left\" colspan=6>時制計畫</th>"), 1);
  EXPECT_EQ(count(affected, "受上下游影響之號誌化路口"), 1);
  // The capacity keeps its label in every type.
  EXPECT_EQ(count(affected, ">非阻斷性車流路段容量</td>"), 1);
}

// A separator piece left out keeps the row openings of the pieces after it.
TEST(AnalysisReport, SeparatorWithoutItemIsLeftOut) {
  // Only the left separator lacks an item. The right separator must now open the row, and the L
  // factor continues that row without a <tr> of its own.
  AnalysisReportValues v = newWindow();
  v.Cbo_LSep = -1;
  const std::string page = AnalysisReportPage(v, AnalysisWindow::Operational);
  EXPECT_EQ(count(page, "分隔形式(左側)"), 0);
  EXPECT_EQ(count(page, "\n<tr><td width=300 align=\"center\">分隔形式(右側)</td>"), 1);
  EXPECT_EQ(count(page, "\n<td width=300 align=\"center\">左側車道寬調整因素(L)</td>"), 1);
}

// The title is the only difference between the pages of the two windows.
TEST(AnalysisReport, WindowsDifferInTheTitleOnly) {
  const AnalysisReportValues v = isolatedWindow();
  std::string design = AnalysisReportPage(v, AnalysisWindow::PlanningDesign);
  const std::string operational = AnalysisReportPage(v, AnalysisWindow::Operational);
  // The planning-design title is swapped for the operational one, after which the two pages must
  // be equal byte for byte.
  const std::size_t at = design.find("ZEV QARN 機車專用道設計分析");
  ASSERT_NE(at, std::string::npos);
  design.replace(at, std::string("ZEV QARN 機車專用道設計分析").size(),
                 "ZEV QARN 機車專用道運轉分析");
  EXPECT_EQ(design, operational);
}

// One case: analysis type, link text, lane text and whether the row is highlighted.
struct MarkCase {
  int type;
  const char *link;
  const char *lane;
  bool marked;
};

TEST(ResultRows, MarkedRowsShowTheLane) {
  // Type 1 marks link 5 on lane 7, and type 2 marks links 6 and 9 on lane 7. Surrounding blanks
  // are ignored, "07" is not 7, and type 0 and empty texts mark nothing.
  const MarkCase cases[] = {
      {1, "5", "7", true},   {1, " 5 ", " 7", true}, {1, "6", "7", false}, {1, "5", "6", false},
      {1, "5", "07", false}, {2, "6", "7", true},    {2, "9", "7 ", true}, {2, "5", "7", false},
      {2, "6", "6", false},  {0, "5", "7", false},   {1, "", "", false},
  };
  for (const MarkCase &c : cases)
    EXPECT_EQ(IsMarkedResultRow(c.type, c.link, c.lane), c.marked)
        << "type " << c.type << " link \"" << c.link << "\" lane \"" << c.lane << "\"";
}

TEST(ResultRows, FiftyRowsAndYellowCells) {
  const std::string yellow = "<td align=\"center\" bgcolor=\"yellow\" width=\"10%\">";
  AnalysisReportValues v = isolatedWindow();
  std::string page = AnalysisReportPage(v, AnalysisWindow::Operational);
  // Of the 500 cells, 10 are yellow, one row of ten (" 5 ", " 7"). The other 490 are plain.
  EXPECT_EQ(count(page, yellow), 10); // link 5 lane 7
  EXPECT_EQ(count(page, "<td align=\"center\" width=\"10%\">"), 490);
  EXPECT_EQ(count(page, "註：標註車道為分析之機車專用道"), 1);

  v.radgro_analysis = AffectedSignal;
  page = AnalysisReportPage(v, AnalysisWindow::Operational);
  // Rows ("6", "7") and ("9", "7 ") give 2 × 10 yellow cells.
  EXPECT_EQ(count(page, yellow), 20); // links 6 and 9 on lane 7 ("<9>" is no 9)

  // After a simulation, type 0 keeps the table with fifty rows without cells.
  v.radgro_analysis = Uninterrupted;
  // Type 0 with chain results set must still write the lane table, as fifty empty rows.
  v.chainResults = chainResults();
  page = AnalysisReportPage(v, AnalysisWindow::Operational);
  EXPECT_EQ(count(page, "<tr></tr>"), 50);
  EXPECT_EQ(count(page, "<td align=\"center\""), 1); // the note row
  EXPECT_EQ(count(page, "<table name=\"anchor2\""), 1);
}

TEST(ChainTable, EveryValueRowEndsInKph) {
  AnalysisReportValues v = newWindow();
  // These values contain no markup, so the " kph" endings can be counted exactly.
  v.chainResults = ChainResults{"28.3", "41.9", "C", "30.1", "44.5", "B"};
  const std::string page = AnalysisReportPage(v, AnalysisWindow::Operational);
  EXPECT_EQ(count(page, " kph</td></tr>"), 6);
  EXPECT_EQ(count(page, ">服務水準: C kph</td></tr>"), 1);
  // With only chain results set, no anchor1 table is written.
  EXPECT_EQ(count(page, "<table name=\"anchor1\""), 0);
}

} // namespace
} // namespace analysis
