// Run simulation end to end: the window writes komb.txt from the shipped template, the real drovik
// (seeded into the data folder from the share folder, as an installation ships it) runs it, and the
// window shows what the summary of its kombout.txt holds.
#include "desktop_world.h"
#include "platform/radio_group.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace {

const QString kFinished =
    QString::fromUtf8("[執行模擬模式結束]：請按[執行模擬]-->[檢視輸出檔]讀取分析結果");

// A file that cannot be opened gives an empty list. CRs are removed before splitting on '\n', so
// CRLF lines compare alike; a text ending in a newline yields a final empty entry.
QStringList ReadLines(const QString &path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return {};
  return QString::fromUtf8(file.readAll()).remove(u'\r').split(u'\n');
}

// What the summary section of a report holds, read here on its own: the table rows after the
// header line that ends in "LOS2" up to the first chain, the run count and the chain lines.
struct Summary {
  QStringList runCount;
  std::vector<QStringList> rows;
  QStringList chain567, chain8910; // texts after "=" of the speed and level-of-service lines
};

// Returns the text after the last '='; with no '=', lastIndexOf gives -1 and mid(0) returns the
// whole line. "  Sample Size=           2" gives "           2".
QString AfterEquals(const QString &line) { return line.mid(line.lastIndexOf(u'=') + 1); }

// Four scans share the index i: on to the "Summary of LINK" line, then up to the header containing
// "LOS2" while collecting Sample Size values, then one value list per line until a line with
// "IDs", then the chain lines. Without a summary, i reaches the end and everything stays empty.
Summary ReadSummary(const QStringList &report) {
  Summary s;
  int i = 0;
  while (i < report.size() && !report[i].contains("Summary of LINK"))
    ++i;
  for (; i < report.size() && !report[i].contains("LOS2"); ++i)
    if (report[i].contains("Sample Size="))
      s.runCount << AfterEquals(report[i]);
  // The ++i skips the header line, so a blank line after it gives an empty list, just as the
  // window leaves row 0 empty.
  for (++i; i < report.size() && !report[i].contains("IDs"); ++i)
    s.rows.push_back(report[i].split(u' ', Qt::SkipEmptyParts));
  QStringList *chain = nullptr;
  for (; i < report.size(); ++i) {
    // A line of link IDs chooses which chain the following '=' lines go to; such lines before any
    // ID line are skipped.
    if (report[i].contains("5      6      7"))
      chain = &s.chain567;
    else if (report[i].contains("8      9     10"))
      chain = &s.chain8910;
    else if (chain && report[i].contains(u'='))
      *chain << AfterEquals(report[i]);
  }
  return s;
}

struct Inputs {
  const char *name;
  int analysisType;
  std::function<void(TChiForm &)> set;
};

// The cast relies on the control at that index being a QLineEdit.
QLineEdit *Edit(TChiForm &w, analysis::Intersection at, analysis::TimeRow row, int phase) {
  return static_cast<QLineEdit *>(w.PhaseControls[analysis::PhaseEditIndex(at, row, phase)]);
}

// Times the engine accepts on the phases of every grid: the window starts with ambers of 0.
void SetTimes(TChiForm &w, const char *green, const char *amber, const char *red) {
  for (analysis::Intersection at : analysis::kIntersections)
    for (int phase = 0; phase < analysis::kPhases; ++phase) {
      Edit(w, at, analysis::TimeRow::Green, phase)->setText(green);
      Edit(w, at, analysis::TimeRow::Amber, phase)->setText(amber);
      Edit(w, at, analysis::TimeRow::Red, phase)->setText(red);
    }
}

void WindowDefaults(TChiForm &w) {
  SetTimes(w, "30", "3", "2");
  w.edt_Q60->setText("1000");
}

void ChangedInputs(TChiForm &w) {
  SetTimes(w, "25", "4", "1");
  w.edt_length->setText("900");
  w.edt_width->setText("3");
  w.edt_grad->setText("2");
  w.edt_percent_left->setText("20");
  w.edt_percent_direct->setText("60");
  w.edt_percent_right->setText("20");
  w.edt_uptimedif->setText("20");
  w.edt_downtimedif->setText("45");
  w.edt_Q60->setText("1500");
}

void PrintTo(const Inputs &in, std::ostream *os) { *os << in.name; }

class SimulationWithEngine : public testing::TestWithParam<Inputs> {
protected:
  void SetUp() override {
    const QString seed = world.ShareFolder() + "/QARN/";
    QDir().mkpath(seed);
    for (const char *name : {"motor1.txt", "motor2.txt"})
      ASSERT_TRUE(QFile::copy(QString(DATA_DIR "/") + name, seed + name));
    // The real engine binary goes into the share folder next to the two templates, from which a
    // fresh data folder is filled.
    ASSERT_TRUE(QFile::copy(DROVIK_BINARY, seed + "drovik"));
  }
  DesktopWorld world{TestEdition(false)};
};

QString Cell(const TChiForm &w, int row, int column) {
  // ResultGrid is flat and row-major with kResultColumns labels per row. A null label reads as an
  // empty string, so cells that were never filled compare as "".
  const QLabel *cell = w.ResultGrid[row * analysis::kResultColumns + column];
  return cell ? cell->text() : QString();
}

// A row counts as marked when its first cell fills its own background.
bool Yellow(const TChiForm &w, int row) {
  const QLabel *cell = w.ResultGrid[row * analysis::kResultColumns];
  return cell && cell->autoFillBackground();
}

TEST_P(SimulationWithEngine, WindowShowsTheSummaryOfTheEnginesReport) {
  const Inputs &in = GetParam();
  world.Start();
  TChiForm &w = world.NewWindow();
  w.radgro_analysis->SetItemIndex(in.analysisType);
  in.set(w);
  w.ComputeCapacity();
  // Boxes raised by ComputeCapacity are cleared, so the count below sees only what the run shows.
  world.dialogs.Clear();

  w.SExe->trigger();

  const QStringList report = ReadLines(world.MakePaths().AppDataFilePath("kombout.txt"));
  ASSERT_FALSE(report.isEmpty()) << "the engine wrote its report";
  EXPECT_FALSE(report.join(u'\n').contains("ERROR"));
  ASSERT_EQ(world.dialogs.Boxes().size(), 1u);
  EXPECT_EQ(world.dialogs.Boxes()[0].text, kFinished);

  const Summary summary = ReadSummary(report);
  ASSERT_EQ(summary.runCount.size(), 1);
  EXPECT_EQ(w.ept_resSimNum->text(), summary.runCount[0]);
  // The summary must come from at least two runs; a single run gives no summary.
  EXPECT_GE(summary.runCount[0].trimmed().toInt(), 2);
  ASSERT_LE(summary.rows.size(), size_t(analysis::kResultRows));
  std::vector<QString> analysedLinks;
  for (int row = 0; row < int(summary.rows.size()); ++row) {
    const QStringList &values = summary.rows[row];
    // Every row is either blank or has exactly kResultColumns values; a value missing from a blank
    // row is compared as an empty cell.
    EXPECT_TRUE(values.isEmpty() || values.size() == analysis::kResultColumns) << row;
    for (int column = 0; column < analysis::kResultColumns; ++column)
      EXPECT_EQ(Cell(w, row, column), column < values.size() ? values[column] : QString())
          << row << " " << column;
    if (Yellow(w, row))
      analysedLinks.push_back(Cell(w, row, 0) + "/" + Cell(w, row, 1));
  }
  // Type 1 marks only link 5 lane 7, and type 2 marks lane 7 of links 6 and 9.
  if (in.analysisType == 1)
    EXPECT_EQ(analysedLinks, std::vector<QString>{"5/7"});
  else
    EXPECT_EQ(analysedLinks, (std::vector<QString>{"6/7", "9/7"}));

  // The HTML page must show the run count and each summary value inside a table cell, as
  // ">value</td>".
  const QString page = ReadLines(w.ReportFile).join(u'\n');
  EXPECT_TRUE(page.contains(QString::fromUtf8("模擬次數: ") + summary.runCount[0] + " 次"))
      << "the report shows the run count";
  for (const QStringList &values : summary.rows)
    for (const QString &value : values)
      EXPECT_TRUE(page.contains(">" + value + "</td>"))
          << "the report shows " << value.toStdString();

  // Only type 2 shows the chain group. Each chain has three '=' lines, in order: travel speed,
  // free speed and level of service.
  if (in.analysisType == 2) {
    EXPECT_FALSE(w.gbox_newResult->isHidden());
    ASSERT_EQ(summary.chain567.size(), 3);
    ASSERT_EQ(summary.chain8910.size(), 3);
    EXPECT_EQ(w.lab_travelSpeed567->text(), summary.chain567[0]);
    EXPECT_EQ(w.lab_freeSpeed567->text(), summary.chain567[1]);
    EXPECT_EQ(w.lab_lvlService567->text(), summary.chain567[2]);
    EXPECT_EQ(w.lab_travelSpeed890->text(), summary.chain8910[0]);
    EXPECT_EQ(w.lab_freeSpeed890->text(), summary.chain8910[1]);
    EXPECT_EQ(w.lab_lvlService890->text(), summary.chain8910[2]);
    EXPECT_TRUE(page.contains(QString::fromUtf8("平均旅行速率: ") + summary.chain567[0] + " kph"));
    EXPECT_TRUE(page.contains(QString::fromUtf8("平均旅行速率: ") + summary.chain8910[0] + " kph"));
  }
}

INSTANTIATE_TEST_SUITE_P(Templates, SimulationWithEngine,
                         testing::Values(Inputs{"IsolatedDefaults", 1, WindowDefaults},
                                         Inputs{"IsolatedChanged", 1, ChangedInputs},
                                         Inputs{"AffectedDefaults", 2, WindowDefaults},
                                         Inputs{"AffectedChanged", 2, ChangedInputs}),
                         [](const testing::TestParamInfo<Inputs> &info) {
                           // The parameter's name becomes the suffix of the test name.
                           return std::string(info.param.name);
                         });

} // namespace
