// Printing a report through the real web view at the program's print settings: each page of
// the widest reports, an affected intersection's with its lane results, lies whole within the
// printer's margins, its tables' last column and right border included, at the page's size.
#include "platform/report_view.h"
#include "sheet_printer.h"
#include "web_print.h"

#include <QMarginsF>
#include <QPageLayout>
#include <QPrinter>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

struct Report {
  const char *edition;
  const char *page;
};

void PrintTo(const Report &report, std::ostream *out) { *out << report.edition; }

// The report pages of the two editions' writers for an affected intersection after a
// simulation: the widest tables of either.
const Report kWidestReports[] = {
    {"Chinese", CHINESE_AFFECTED_PAGE},
    {"English", ENGLISH_AFFECTED_PAGE},
};

// The page set up as the printer has it, or with other margins or turned as Print Setup does.
struct Setup {
  const char *name;
  // Millimetres on every side; none for the printer's own.
  std::optional<qreal> margins;
  QPageLayout::Orientation orientation = QPageLayout::Portrait;
};

void PrintTo(const Setup &setup, std::ostream *out) { *out << setup.name; }

const Setup kSetups[] = {
    {"PrintersOwn", std::nullopt},
    {"WideMargins", 25.0},
    {"Landscape", std::nullopt, QPageLayout::Landscape},
};

// The program's printer: high resolution at 300 dots per inch.
constexpr int kResolution = 300;

QPageLayout ProgramLayout(const Setup &setup) {
  QPageLayout layout = QPrinter(QPrinter::HighResolution).pageLayout();
  if (setup.margins) {
    const qreal m = *setup.margins;
    layout.setUnits(QPageLayout::Millimeter);
    layout.setMargins(QMarginsF(m, m, m, m));
  }
  layout.setOrientation(setup.orientation);
  return layout;
}

// The bounds of what is not white on a sheet.
QRect Ink(const QImage &sheet) {
  QRect ink;
  for (int y = 0; y < sheet.height(); ++y) {
    const auto *line = reinterpret_cast<const QRgb *>(sheet.constScanLine(y));
    for (int x = 0; x < sheet.width(); ++x)
      if (line[x] != qRgb(255, 255, 255))
        ink |= QRect(x, y, 1, 1);
  }
  return ink;
}

class WidestReportPrint : public testing::TestWithParam<std::tuple<Report, Setup>> {};

TEST_P(WidestReportPrint, PagesHoldTheirLastColumnWithinTheMargins) {
  const auto &[report, setup] = GetParam();
  const QPageLayout layout = ProgramLayout(setup);
  SheetPrinter printer(layout, kResolution);
  std::unique_ptr<platform::ReportView> view(platform::MakeWebReportView(nullptr));
  ASSERT_NO_FATAL_FAILURE(LoadAndPrint(*view, report.page, printer));

  const std::vector<QImage> &sheets = printer.Sheets();
  ASSERT_GE(sheets.size(), 2u) << "the report runs to a second page";
  const QRect area = layout.paintRectPixels(kResolution);
  for (size_t i = 0; i < sheets.size(); ++i) {
    const QRect ink = Ink(sheets[i]);
    EXPECT_TRUE(area.contains(ink))
        << "sheet " << i + 1 << " has ink at " << ink.x() << "," << ink.y() << " " << ink.width()
        << "x" << ink.height() << " past its printable area " << area.x() << "," << area.y() << " "
        << area.width() << "x" << area.height();
  }
  // The report runs on to the next sheet: the first is printed down to its printable bottom,
  // at the page's size.
  EXPECT_GT(Ink(sheets[0]).bottom(), area.top() + area.height() * 9 / 10);
}

std::string CaseName(const testing::TestParamInfo<std::tuple<Report, Setup>> &info) {
  return std::string(std::get<0>(info.param).edition) + std::get<1>(info.param).name;
}

INSTANTIATE_TEST_SUITE_P(Editions, WidestReportPrint,
                         testing::Combine(testing::ValuesIn(kWidestReports),
                                          testing::ValuesIn(kSetups)),
                         CaseName);

} // namespace
