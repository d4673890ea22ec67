/*
 * Turns a snapshot of an analysis window's values into the HTML text of its report page.
 * AnalysisReportPage writes the head, the title row for the window kind and the basic-data table
 * into one ReportPage. It then passes that page to a PageWriter, which appends the analysis table
 * directly and returns the lane-results and link-chain tables as strings. A ReportProfile supplies
 * every label and the edition differences: whether there is a demand section, whether the analysed
 * lane is highlighted and whether uninterrupted-flow rows carry cells. IsMarkedResultRow decides
 * which lane row is highlighted.
 */
#include "analysis/analysis_report.h"

#include "texts/messages.h"

#include <algorithm>

namespace analysis {

// Because demand is nullptr, the demand section is never written, so the empty demand label
// arrays, turningUnit and affectedDemandNote are never read. With phaseSeparator empty, a
// neighbour's name runs straight into 時相 and the phase number. cellsInEveryType false leaves
// uninterrupted-flow result rows without cells.
const ReportProfile kChineseReport = {
    .operationalTitle = "ZEV QARN 機車專用道運轉分析",
    .designTitle = "ZEV QARN 機車專用道設計分析",
    .basicData = kChineseBasicDataLabels,
    .analysisType = "分析型態",
    .analysisTypes = {"非阻斷車流", "獨立號誌化路口", "受上下游影響之號誌化路口"},
    .geometry = "幾何設計",
    .width = "車道寬度(W)",
    .leftSeparation = "分隔形式(左側)",
    .rightSeparation = "分隔形式(右側)",
    .separations = {"導桿分隔", "實體分隔", "標線分隔"},
    .L = "左側車道寬調整因素(L)",
    .R = "右側車道寬調整因素(R)",
    .w90Operational = "使用率佔90%之路面寬(W90)",
    .w90Design = "使用率佔90%之路面寬(W90)",
    .length = "專用道路段長度",
    .grade = "坡度",
    .capacity = "非阻斷性車流路段容量",
    .percentUnit = kUnitPercent,
    .demand = nullptr,
    .designDemand = {},
    .operationalDemand = {},
    .turningUnit = "",
    .affectedDemandNote = nullptr,
    .timing = "時制計畫",
    .phaseCount = "時相數",
    .cycle = "週期",
    .offset = "時差",
    .neighbours = {"上游路口", "下游路口"},
    .timeRows = {"綠燈長度", "黃燈長度", "紅燈長度"},
    .phaseSeparator = "",
    .phaseWord = "時相",
    .secondUnit = kUnitSecond,
    .laneResults = "車道模擬結果",
    .runCount = "模擬次數: ",
    .runCountEnd = " 次</td></tr>",
    .resultHeaders = {"區段", "車道", "流率(vph)", "停等延滯(sec/veh)", "服務水準LOS1",
                      "總延滯(sec/veh)", "停等長度(m)", "平均速率(km/h)", "自由速率(km/h)",
                      "服務水準LOS2"},
    .marksAnalysedLane = true,
    .cellsInEveryType = false,
    .noteRow =
        R"html(<tr><td align="center" colspan="10" width="10%" ><font color="#3937FF"><b>註：標註車道為分析之機車專用道<b></font></td></tr>)html",
    .chainResults = "分析結果",
    .chain567 = "節點編號5 6 7",
    .chain8910 = "節點編號8 9 10",
    .travelSpeed = "平均旅行速率: ",
    .freeSpeed = "平均自由速率: ",
    .levelOfService = "服務水準: ",
};

namespace {

// Holds references to the page, the values and the profile, so all three must outlive it. Only
// analysisTable writes to the page itself; the two table methods leave appending to the caller.
class PageWriter {
public:
  PageWriter(ReportPage &page, const AnalysisReportValues &v, AnalysisWindow window,
             const ReportProfile &p)
      : page_(page), v_(v), window_(window), p_(p) {}

  void analysisTable() {
    page_.piece(R"html(<table align="center" border="2" cellspacing=1 cellpadding=4>)html");
    // The clamp keeps the index inside the three analysisTypes labels, so 5 shows the third and -1
    // the first. The timing choice below compares the unclamped value, so such a type gets no
    // timing section.
    const int type = std::clamp(v_.radgro_analysis, 0, 2);
    ValueSection(page_, p_.analysisType).value(p_.analysisType, p_.analysisTypes[type]);
    geometrySection();
    // A profile without a demand label writes no demand section.
    if (p_.demand)
      demandSection();
    if (v_.radgro_analysis == IsolatedSignal)
      ownTimingSection();
    else if (v_.radgro_analysis == AffectedSignal)
      neighbourTimingSection();
    page_.piece("</table>");
  }

  std::string laneResultsTable(const LaneResults &results) const {
    std::string table = R"html(<table name="anchor1" border="2" align="center" width="72%">)html"
                        R"html(<tr><th align="left" colspan="10" ><font color="#0000CC">)html" +
                        std::string(p_.laneResults) + "</font></td></tr>" +
                        R"html(<tr><th align="left" colspan="10" >)html" + p_.runCount +
                        HtmlText(results.ept_resSimNum) + p_.runCountEnd;
    table += "<tr>";
    for (const char *header : p_.resultHeaders)
      table += std::string("<th >") + header + "</th>";
    table += "</tr>";
    // Every grid row becomes a table row, including rows the simulation left as empty texts.
    for (const auto &cells : results.ResultGrid)
      table += resultRow(cells);
    // An empty noteRow adds nothing after the lane rows.
    return table + p_.noteRow + "</table>";
  }

  std::string chainResultsTable(const ChainResults &r) const {
    return R"html(<table name="anchor2" border="2" align="center" width="72%">)html"
           R"html(<tr><th align="left" colspan="10" ><font color="#0000CC">)html" +
           std::string(p_.chainResults) + "</font></td></tr>" +
           chainRows(p_.chain567, r.lab_travelSpeed567, r.lab_freeSpeed567, r.lab_lvlService567) +
           chainRows(p_.chain8910, r.lab_travelSpeed890, r.lab_freeSpeed890, r.lab_lvlService890) +
           "</table>";
  }

private:
  // An item outside the three separations, such as -1 for a combo whose text was typed over, makes
  // the section leave the piece out instead of indexing separations.
  void separationPiece(ValueSection &section, const char *label, int item) const {
    if (item >= GuideBar && item <= Marking)
      section.value(label, p_.separations[item]);
    else
      section.leaveOut();
  }

  void geometrySection() const {
    ValueSection section(page_, p_.geometry);
    section.value(p_.width, v_.edt_width, kUnitMetre);
    separationPiece(section, p_.leftSeparation, v_.Cbo_LSep);
    separationPiece(section, p_.rightSeparation, v_.Cbo_RSep);
    section.value(p_.L, v_.lab_L, kUnitMetre);
    section.value(p_.R, v_.lab_R, kUnitMetre);
    // The two windows may label W90 differently; the Chinese profile uses one text for both.
    section.value(window_ == AnalysisWindow::Operational ? p_.w90Operational : p_.w90Design,
                  v_.lab_W90, kUnitMetre);
    section.value(p_.length, v_.edt_length, kUnitMetre);
    section.value(p_.grade, v_.edt_grad, p_.percentUnit);
    section.value(p_.capacity, v_.lab_cu1, kUnitVph);
  }

  void demandSection() const {
    ValueSection section(page_, p_.demand);
    const auto &d = p_.designDemand;
    const auto &o = p_.operationalDemand;
    // The design window shows six values under d[0] to d[5], the operational window three under
    // o[0] to o[2]. The three turning-share labels follow at d[6] to d[8] or o[3] to o[5].
    if (window_ == AnalysisWindow::PlanningDesign) {
      section.value(d[0], v_.edt_ADT, kUnitVpd);
      section.value(d[1], v_.edt_K);
      section.value(d[2], v_.edt_D);
      section.value(d[3], v_.edt_phf);
      section.value(d[4], v_.edt_Q60, kUnitVph);
      section.value(d[5], v_.lab_Q15, kUnitVph);
    } else {
      section.value(o[0], v_.edt_Q60, kUnitVph);
      section.value(o[1], v_.edt_phf);
      section.value(o[2], v_.lab_Q15, kUnitVph);
    }
    // Binding the temporary array to a const reference keeps it alive to the end of the method.
    const auto &shares = window_ == AnalysisWindow::PlanningDesign
                             ? std::array<const char *, 3>{d[6], d[7], d[8]}
                             : std::array<const char *, 3>{o[3], o[4], o[5]};
    section.value(shares[0], v_.edt_percent_left, p_.turningUnit);
    section.value(shares[1], v_.edt_percent_direct, p_.turningUnit);
    section.value(shares[2], v_.edt_percent_right, p_.turningUnit);
    // The closing note row is written only in analysis type 2, and only when the profile names a
    // message key.
    if (p_.affectedDemandNote && v_.radgro_analysis == AffectedSignal)
      page_.piece(R"html(<tr><td colspan=6 align="left">)html" +
                  HtmlText(texts::Message(p_.affectedDemandNote)) + "</td></tr>");
  }

  std::string neighbourLabel(const char *label, Intersection at) const {
    // Indexes neighbours by the intersection's value minus one, so it is called only for the
    // upstream and downstream intersections.
    return std::string(label) + "(" + p_.neighbours[static_cast<int>(at) - 1] + ")";
  }

  // The shown phase number is the zero-based index plus one, so phase 0 gives 時相1. The own
  // intersection puts no name before phaseWord.
  std::string phaseTimeLabel(Intersection at, TimeRow row, int phase) const {
    const std::string where =
        at == Intersection::Own
            ? std::string()
            : std::string(p_.neighbours[static_cast<int>(at) - 1]) + p_.phaseSeparator;
    return std::string(p_.timeRows[static_cast<int>(row)]) + "(" + where + p_.phaseWord +
           std::to_string(phase + 1) + ")";
  }

  // Rows come phase by phase, each phase in kTimeRows order, read from PhaseControls at the same
  // intersection, phase and row.
  void phasePieces(ValueSection &section, Intersection at, int phases) const {
    for (int phase = 0; phase < phases; ++phase)
      for (TimeRow row : kTimeRows)
        section.value(phaseTimeLabel(at, row, phase), v_.PhaseControls[at][phase][row],
                      p_.secondUnit);
  }

  void ownTimingSection() const {
    ValueSection section(page_, p_.timing);
    section.value(p_.phaseCount, v_.edt_phaseN);
    section.value(p_.cycle, v_.edt_cycle, p_.secondUnit);
    // The own intersection always lists two phases, whatever edt_phaseN holds.
    phasePieces(section, Intersection::Own, 2);
  }

  void neighbourPieces(ValueSection &section, Intersection at, const std::string &phaseCount,
                       const std::string &cycle, const std::string &offset) const {
    section.value(neighbourLabel(p_.phaseCount, at), phaseCount);
    section.value(neighbourLabel(p_.cycle, at), cycle, p_.secondUnit);
    section.value(neighbourLabel(p_.offset, at), offset);
    // Each neighbour lists four phases.
    phasePieces(section, at, 4);
  }

  void neighbourTimingSection() const {
    ValueSection section(page_, p_.timing);
    neighbourPieces(section, Intersection::Upstream, v_.edt_upphaseN, v_.edt_upcycle,
                    v_.edt_uptimedif);
    neighbourPieces(section, Intersection::Downstream, v_.edt_downphaseN, v_.edt_downcycle,
                    v_.edt_downtimedif);
  }

  // In type 0 with cellsInEveryType false, the row has no cells at all. A marked row paints all
  // ten cells yellow, and every cell text passes through HtmlText.
  std::string resultRow(const std::array<std::string, kResultColumns> &cells) const {
    const int type = v_.radgro_analysis;
    const bool signalized = type == IsolatedSignal || type == AffectedSignal;
    std::string row = "<tr>";
    if (signalized || p_.cellsInEveryType) {
      const bool marked = p_.marksAnalysedLane && IsMarkedResultRow(type, cells[0], cells[1]);
      for (const std::string &cell : cells)
        row += (marked ? R"html(<td align="center" bgcolor="yellow" width="10%">)html"
                       : R"html(<td align="center" width="10%">)html") +
               HtmlText(cell) + "</td>";
    }
    return row + "</tr>";
  }

  std::string chainRows(const char *nodes, const std::string &travel, const std::string &free,
                        const std::string &service) const {
    const std::string opening = R"html(<tr><td align="left" colspan="10" >)html";
    // Writes a heading row for the node group, then one row each for travel speed, free speed and
    // level of service.
    return R"html(<tr><th align="left" colspan="10" >)html" + std::string(nodes) + "</td></tr>" +
           opening + p_.travelSpeed + HtmlText(travel) + " kph</td></tr>" + opening + p_.freeSpeed +
           HtmlText(free) + " kph</td></tr>" + opening + p_.levelOfService + HtmlText(service) +
           " kph</td></tr>";
  }

  ReportPage &page_;
  const AnalysisReportValues &v_;
  AnalysisWindow window_;
  const ReportProfile &p_;
};

// Removes only space characters; tabs stay.
std::string withoutBlanks(std::string_view text) {
  std::string out(text);
  out.erase(std::remove(out.begin(), out.end(), ' '), out.end());
  return out;
}

} // namespace

// Both texts lose their spaces first, so type 1 with link " 5" and lane "7 " is marked, as is type
// 2 with link 9 and lane 7. Lane 7 of link 5 in type 2 is not marked, and neither is any type 0
// row.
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

std::string AnalysisReportPage(const AnalysisReportValues &v, AnalysisWindow window,
                               const ReportProfile &profile) {
  ReportPage page;
  writePageHead(page, v.LogoPath);
  writeTitleRow(
      page, window == AnalysisWindow::Operational ? profile.operationalTitle : profile.designTitle,
      v.SmallLogoPath);
  writeBasicDataTable(page, v.basicData, profile.basicData);
  PageWriter writer(page, v, window, profile);
  writer.analysisTable();
  // A page written before any simulation shows its results ends after the analysis table.
  if (v.laneResults)
    page.piece(writer.laneResultsTable(*v.laneResults));
  if (v.chainResults)
    page.piece(writer.chainResultsTable(*v.chainResults));
  return page.text();
}

} // namespace analysis
