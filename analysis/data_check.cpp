/*
 * Builds the HTML page of the data check: a title row that names the window kind, then a table
 * with one row for each of three checks (demand flow, segment length and 90% width). Each row
 * writes its item cell and then either its passed or its failed cell, chosen by the matching pass
 * test. The pass tests are exposed on their own, so the same limits can be used outside this page.
 */
#include "analysis/data_check.h"

#include "analysis/report_markup.h"

namespace analysis {

namespace {

// The HTML pieces of one table row: item opens the row, and then either passed or failed is
// written after it.
struct CheckRow {
  const char *item;
  const char *passed;
  const char *failed;
};

constexpr CheckRow kQ60Row{
    R"html(<tr><td width=200 align="center">機車尖峰小時需求流率</td>)html",
    R"html(<td width=350 align="center">符合機車尖峰小時需求流率建議值域範圍</td>)html",
    R"html(<td width=350 align="center">請重新輸入，機車尖峰小時需求流率建議值域範圍:1000 ～ 4700 (vph)</td>)html"};
constexpr CheckRow kLengthRow{
    R"html(<tr><td width=200 align="center">專用道路段長度</td>)html",
    R"html(<td width=350 align="center">符合專用道路段長度建議值域範圍</td>)html",
    R"html(<td width=350 align="center">請重新輸入，專用道路段長度建議值域範圍:700 ～ 9999 (m)</td>)html"};
constexpr CheckRow kW90Row{
    R"html(<tr><td width=200 align="center">使用率佔90%之路面寬</td>)html",
    R"html(<td width=350 align="center">符合使用率佔90%之路面寬必須大於等於1.2 m之規定</td>)html",
    R"html(<td width=350 align="center">使用率佔90%之路面寬必須大於等於1.2 m</td>)html"};

void writeRow(ReportPage &page, const CheckRow &row, bool passes) {
  page.piece(row.item);
  page.piece(passes ? row.passed : row.failed);
}

} // namespace

// Both bounds are excluded: 1000 and 4700 fail, while 1001 and 4699 pass.
bool Q60Passes(int q60) { return q60 > 1000 && q60 < 4700; }

// There is only a lower bound here, so 9999 passes and so does 20000.
bool SegmentLengthPasses(int length) { return length >= 700; }

bool W90Passes(float w90) { return static_cast<double>(w90) >= 1.2; }

std::string DataCheckPage(AnalysisWindow kind, std::string_view logoPath,
                          std::string_view smallLogoPath, const DataCheckValues &values) {
  ReportPage page;
  writePageHead(page, logoPath, 20);
  writeTitleRow(page,
                kind == AnalysisWindow::Operational
                    ? "ZEV QARN 機車專用道運轉分析資料檢查結果"
                    : "ZEV QARN 機車專用道規劃設計與分析資料檢查結果",
                smallLogoPath, "\n");
  page.piece(R"html(<table align="center" border="2" cellspacing=1 cellpadding=4>)html");
  page.piece(R"html(<tr><th width=200 align="center">檢查項目</td>)html");
  page.piece(R"html(<th width=350 align="center">檢查結果</td>)html");
  // The rows keep this fixed order, and each one picks its text from its own test of the values.
  writeRow(page, kQ60Row, Q60Passes(values.Q60));
  writeRow(page, kLengthRow, SegmentLengthPasses(values.SegmentLength));
  writeRow(page, kW90Row, W90Passes(values.W90));
  return page.text();
}

} // namespace analysis
