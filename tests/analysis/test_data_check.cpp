// The data-check page: which verdict each value gets, and the whole page for each window kind.
#include "analysis/data_check.h"
#include "support/golden_page.h"

#include <gtest/gtest.h>

namespace analysis {
namespace {

struct VerdictCase {
  DataCheckValues values;
  bool q60, length, w90;
};

class DataCheckVerdicts : public testing::TestWithParam<VerdictCase> {};

// The bounds of the recommended demand fail themselves; the length has no upper bound; W90 is
// compared as the float the window read, widened.
TEST_P(DataCheckVerdicts, EachValueGetsItsVerdictRow) {
  const VerdictCase &c = GetParam();
  const std::string page = DataCheckPage(AnalysisWindow::Operational, "", "", c.values);
  auto shows = [&](const char *verdict) { return page.find(verdict) != std::string::npos; };
  EXPECT_EQ(shows("符合機車尖峰小時需求流率建議值域範圍"), c.q60);
  EXPECT_EQ(shows("請重新輸入，機車尖峰小時需求流率建議值域範圍:1000 ～ 4700 (vph)"), !c.q60);
  EXPECT_EQ(shows("符合專用道路段長度建議值域範圍"), c.length);
  EXPECT_EQ(shows("請重新輸入，專用道路段長度建議值域範圍:700 ～ 9999 (m)"), !c.length);
  EXPECT_EQ(shows("符合使用率佔90%之路面寬必須大於等於1.2 m之規定"), c.w90);
  EXPECT_EQ(shows(">使用率佔90%之路面寬必須大於等於1.2 m</td>"), !c.w90);
}

INSTANTIATE_TEST_SUITE_P(Bounds, DataCheckVerdicts,
                         testing::Values(VerdictCase{{1000, 699, 1.19f}, false, false, false},
                                         VerdictCase{{1001, 700, 1.2f}, true, true, true},
                                         VerdictCase{{4699, 20000, 1.86f}, true, true, true},
                                         VerdictCase{{4700, 9999, 1.2f}, false, true, true},
                                         VerdictCase{{0, 0, 0.0f}, false, false, false}));

TEST(DataCheckPage, OperationalWindow) {
  expectGolden(DataCheckPage(AnalysisWindow::Operational, "/opt/zev/Img/ZEV.gif",
                             "/opt/zev/Img/zev_logo_s.gif", {1001, 699, 1.2f}),
               "data_check_operational.htm");
}

TEST(DataCheckPage, PlanningDesignWindow) {
  expectGolden(DataCheckPage(AnalysisWindow::PlanningDesign, "/opt/zev/Img/ZEV.gif",
                             "/opt/zev/Img/zev_logo_s.gif", {4700, 700, 1.19f}),
               "data_check_planning_design.htm");
}

} // namespace
} // namespace analysis
