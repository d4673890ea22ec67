/*
 * Writes the planning report as one HTML page by appending pieces to a ReportPage in a fixed
 * order. The head, title row and basic-data table come from the shared report helpers. Two local
 * tables follow: the inputs, and the results of the lane-width look-up. Every value a control
 * holds goes through HtmlText, while the fixed markup around it goes in as written.
 */
#include "planning/planning_report.h"

namespace planning {

namespace {

using analysis::HtmlText;
using analysis::ReportPage;

// Both tables open with the same tag, so they look alike on the page.
constexpr const char *kTableOpen =
    R"html(<table align="center" border="2" cellspacing=1 cellpadding=4>)html";

// A piece of a table: the text before, the value as plain text, the text after.
void valuePiece(ReportPage &page, const char *before, const std::string &value, const char *after) {
  // Only the value is passed through HtmlText, so a control text that contains markup characters
  // cannot change the page's structure.
  page.piece(before + HtmlText(value) + after);
}

void inputTable(ReportPage &page, const PlanningReportValues &v) {
  page.piece(kTableOpen);
  page.piece(R"html(<tr><th align="left" colspan=6>)html"
             "\t\t\t\t\t輸入資料</th></tr>",
             "\n\n");
  // Each row is built from two label-and-value pairs: the first piece opens the row and the second
  // closes it.
  valuePiece(page,
             R"html(<tr><td width=200 align="center">設計年平均交通量：</td><td width=250>)html",
             v.edt_aadt, "  vpd</td>");
  valuePiece(page, R"html(<td width=200 align="center">尖峰小時係數：</td><td width=250>)html",
             v.edt_phf, "  </td></tr>");
  valuePiece(page,
             R"html(<tr><td width=200 align="center">尖峰小時流量因素：</td><td width=250>)html",
             v.edt_K, " </td>");
  valuePiece(page, R"html(<td width=200 align="center">流量方向分布係數：</td><td width=250>)html",
             v.edt_D, " </td></tr>");
  valuePiece(page, R"html(<tr><td width=200 align="center">設計服務水準：</td><td width=250>)html",
             v.cbo_los, "  級</td>");
  valuePiece(page, R"html(<td width=200 align="center">最大服務流量(MSF)：</td><td width=250>)html",
             v.lab_MSF, " vph</td></tr>");
  // The area-type pair leaves the row open. Either the road-type pair or the bare "</tr>" below
  // closes it, so the markup stays balanced in both cases.
  valuePiece(page, R"html(<tr><td width=200 align="center">區位型態：</td><td width=250>)html",
             v.areaTypeText, "</td>");
  // The road type is an input of urban areas only.
  if (v.radgro_type == 0)
    valuePiece(page, R"html(<td width=200 align="center">都市道路類型：</td><td width=250>)html",
               v.roadTypeText, "</td></tr>");
  else
    page.piece("</tr>");
  page.piece("</table>");
}

// Lists the two lane widths, then SFd alone in a row of its own.
void resultTable(ReportPage &page, const PlanningReportValues &v) {
  page.piece(kTableOpen);
  page.piece(R"html(<tr><th align="left" colspan=4>)html"
             "\t\t\t\t\t分析結果</th></tr>",
             "\n\n");
  valuePiece(page,
             R"html(<tr><td width=200 align="center">單方向機車道寬度：</td><td width=250>)html",
             v.lab_widone, "  公尺</td>");
  valuePiece(page, R"html(<td width=200 align="center">雙向機車道寬度：</td><td width=250>)html",
             v.lab_widtwo, "  公尺</td></tr>");
  valuePiece(page,
             R"html(<tr><td width=200 align="center">需承載服務流率(SFd)：</td><td width=250>)html",
             v.lab_SFd, "  vph</td></tr>");
  page.piece("</table>");
}

} // namespace

// The call order fixes the order of sections on the page. The result table comes last, and text()
// returns everything appended so far.
std::string PlanningReportPage(const PlanningReportValues &values) {
  ReportPage page;
  analysis::writePageHead(page, values.LogoPath);
  analysis::writeTitleRow(page, "ZEV QARN 機車專用道分析", values.SmallLogoPath);
  analysis::writeBasicDataTable(page, values.basicData);
  inputTable(page, values);
  resultTable(page, values);
  return page.text();
}

} // namespace planning
