// The planning report page against golden pages: the input table with and without the road-type
// cells, the exceed texts and a project description holding markup, shown as typed.
#include "planning/planning_report.h"
#include "support/golden_page.h"

#include <gtest/gtest.h>

namespace {

planning::PlanningReportValues UrbanValues() {
  planning::PlanningReportValues v;
  v.LogoPath = "/usr/share/motorcycle/QARN/Img/ZEV.gif";
  v.SmallLogoPath = "/usr/share/motorcycle/QARN/Img/zev_logo_s.gif";
  v.basicData = {"機車專用道規劃分析",
                 "Wang Da Ming <b>",
                 "中正路/往北",
                 "",
                 "A & B",
                 "",
                 "2024/3/5",
                 "尖峰",
                 "2030",
                 "規劃"};
  v.edt_aadt = "30000";
  v.edt_phf = "0.90";
  v.edt_K = "0.10";
  v.edt_D = "0.55";
  v.cbo_los = "C";
  v.lab_MSF = "2370";
  v.radgro_type = 0;
  v.areaTypeText = "都市";
  v.roadTypeText = "環狀道路";
  v.lab_widone = "2";
  v.lab_widtwo = "4";
  v.lab_SFd = "1833.3";
  return v;
}

} // namespace

TEST(PlanningReport, UrbanPageHasTheRoadTypeCells) {
  expectGolden(planning::PlanningReportPage(UrbanValues()), "planning_urban.htm");
}

TEST(PlanningReport, SuburbanPageEndsTheRowWithoutRoadTypeAndEscapesTheExceedTexts) {
  planning::PlanningReportValues v = UrbanValues();
  v.radgro_type = 1;
  v.areaTypeText = "郊區";
  v.lab_widone = "<超過6.5>";
  v.lab_widtwo = "<超過13.0>";
  v.lab_MSF = "--";
  v.lab_SFd = "45833";
  expectGolden(planning::PlanningReportPage(v), "planning_suburban.htm");
}
