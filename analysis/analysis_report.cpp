#include "analysis/analysis_report.h"

#include <algorithm>

namespace analysis {

namespace {

const char *analysisTypeText(int type) {
  switch (type) {
  case Uninterrupted:
    return "非阻斷車流";
  case IsolatedSignal:
    return "獨立號誌化路口";
  default:
    return "受上下游影響之號誌化路口";
  }
}

void separationPiece(ValueSection &section, std::string_view label, int item) {
  static const char *const kItems[] = {"導桿分隔", "實體分隔", "標線分隔"};
  if (item >= GuideBar && item <= Marking)
    section.value(label, kItems[item]);
  else
    section.leaveOut();
}

void geometrySection(ReportPage &page, const AnalysisReportValues &v) {
  ValueSection section(page, "幾何設計");
  section.value("車道寬度(W)", v.edt_width, kUnitMetre);
  separationPiece(section, "分隔形式(左側)", v.Cbo_LSep);
  separationPiece(section, "分隔形式(右側)", v.Cbo_RSep);
  section.value("左側車道寬調整因素(L)", v.lab_L, kUnitMetre);
  section.value("右側車道寬調整因素(R)", v.lab_R, kUnitMetre);
  section.value("使用率佔90%之路面寬(W90)", v.lab_W90, kUnitMetre);
  section.value("專用道路段長度", v.edt_length, kUnitMetre);
  section.value("坡度", v.edt_grad, kUnitPercent);
  section.value("非阻斷性車流路段容量", v.lab_cu1, kUnitVph);
}

void phasePieces(ValueSection &section, const SignalTimingTexts &timing, Intersection at,
                 int phases) {
  for (int phase = 0; phase < phases; ++phase)
    for (TimeRow row : kTimeRows)
      section.value(phaseTimeLabel(at, row, phase), timing[at][phase][row], kUnitSecond);
}

void ownTimingSection(ReportPage &page, const AnalysisReportValues &v) {
  ValueSection section(page, "時制計畫");
  section.value("時相數", v.edt_phaseN);
  section.value("週期", v.edt_cycle, kUnitSecond);
  phasePieces(section, v.PhaseControls, Intersection::Own, 2);
}

void neighbourPieces(ValueSection &section, const SignalTimingTexts &timing, Intersection at,
                     const std::string &phaseCount, const std::string &cycle,
                     const std::string &offset) {
  const std::string where = at == Intersection::Upstream ? "(上游路口)" : "(下游路口)";
  section.value(phaseCountLabel(at), phaseCount);
  section.value("週期" + where, cycle, kUnitSecond);
  section.value("時差" + where, offset);
  phasePieces(section, timing, at, 4);
}

void neighbourTimingSection(ReportPage &page, const AnalysisReportValues &v) {
  ValueSection section(page, "時制計畫");
  neighbourPieces(section, v.PhaseControls, Intersection::Upstream, v.edt_upphaseN, v.edt_upcycle,
                  v.edt_uptimedif);
  neighbourPieces(section, v.PhaseControls, Intersection::Downstream, v.edt_downphaseN,
                  v.edt_downcycle, v.edt_downtimedif);
}

void analysisTable(ReportPage &page, const AnalysisReportValues &v) {
  page.piece(R"html(<table align="center" border="2" cellspacing=1 cellpadding=4>)html");
  ValueSection(page, "分析型態").value("分析型態", analysisTypeText(v.radgro_analysis));
  geometrySection(page, v);
  if (v.radgro_analysis == IsolatedSignal)
    ownTimingSection(page, v);
  else if (v.radgro_analysis == AffectedSignal)
    neighbourTimingSection(page, v);
  page.piece("</table>");
}

std::string resultRow(int analysisType, const std::array<std::string, kResultColumns> &cells) {
  std::string row = "<tr>";
  if (analysisType == IsolatedSignal || analysisType == AffectedSignal) {
    const bool marked = IsMarkedResultRow(analysisType, cells[0], cells[1]);
    for (const std::string &cell : cells)
      row += (marked ? R"html(<td align="center" bgcolor="yellow" width="10%">)html"
                     : R"html(<td align="center" width="10%">)html") +
             HtmlText(cell) + "</td>";
  }
  return row + "</tr>";
}

std::string laneResultsTable(int analysisType, const LaneResults &results) {
  std::string table =
      R"html(<table name="anchor1" border="2" align="center" width="72%">)html"
      R"html(<tr><th align="left" colspan="10" ><font color="#0000CC">車道模擬結果</font></td></tr>)html"
      R"html(<tr><th align="left" colspan="10" >模擬次數: )html" +
      HtmlText(results.ept_resSimNum) + " 次</td></tr>";
  table += "<tr>";
  for (const char *header :
       {"區段", "車道", "流率(vph)", "停等延滯(sec/veh)", "服務水準LOS1", "總延滯(sec/veh)",
        "停等長度(m)", "平均速率(km/h)", "自由速率(km/h)", "服務水準LOS2"})
    table += std::string("<th >") + header + "</th>";
  table += "</tr>";
  for (const auto &cells : results.ResultGrid)
    table += resultRow(analysisType, cells);
  return table +
         R"html(<tr><td align="center" colspan="10" width="10%" ><font color="#3937FF"><b>註：標註車道為分析之機車專用道<b></font></td></tr>)html"
         "</table>";
}

std::string chainRows(const char *nodes, const std::string &travel, const std::string &free,
                      const std::string &service) {
  return R"html(<tr><th align="left" colspan="10" >)html" + std::string(nodes) + "</td></tr>" +
         R"html(<tr><td align="left" colspan="10" >平均旅行速率: )html" + HtmlText(travel) +
         " kph</td></tr>" + R"html(<tr><td align="left" colspan="10" >平均自由速率: )html" +
         HtmlText(free) + " kph</td></tr>" +
         R"html(<tr><td align="left" colspan="10" >服務水準: )html" + HtmlText(service) +
         " kph</td></tr>";
}

std::string chainResultsTable(const ChainResults &r) {
  return R"html(<table name="anchor2" border="2" align="center" width="72%">)html"
         R"html(<tr><th align="left" colspan="10" ><font color="#0000CC">分析結果</font></td></tr>)html" +
         chainRows("節點編號5 6 7", r.lab_travelSpeed567, r.lab_freeSpeed567, r.lab_lvlService567) +
         chainRows("節點編號8 9 10", r.lab_travelSpeed890, r.lab_freeSpeed890,
                   r.lab_lvlService890) +
         "</table>";
}

std::string withoutBlanks(std::string_view text) {
  std::string out(text);
  out.erase(std::remove(out.begin(), out.end(), ' '), out.end());
  return out;
}

} // namespace

bool IsMarkedResultRow(int analysisType, std::string_view link, std::string_view lane) {
  const std::string l = withoutBlanks(link);
  if (withoutBlanks(lane) != "7")
    return false;
  if (analysisType == IsolatedSignal)
    return l == "5";
  if (analysisType == AffectedSignal)
    return l == "6" || l == "9";
  return false;
}

std::string AnalysisReportPage(const AnalysisReportValues &v, AnalysisWindow window) {
  ReportPage page;
  writePageHead(page, v.LogoPath);
  writeTitleRow(page,
                window == AnalysisWindow::Operational ? "ZEV QARN 機車專用道運轉分析"
                                                      : "ZEV QARN 機車專用道設計分析",
                v.SmallLogoPath);
  writeBasicDataTable(page, v.basicData);
  analysisTable(page, v);
  if (v.laneResults)
    page.piece(laneResultsTable(v.radgro_analysis, *v.laneResults));
  if (v.chainResults)
    page.piece(chainResultsTable(*v.chainResults));
  return page.text();
}

} // namespace analysis
