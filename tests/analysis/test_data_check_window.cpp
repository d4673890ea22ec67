// The data-check command of both analysis windows and the window that shows its pages.
#include "analysis/checked_form.h"
#include "desktop_world.h"
#include "platform/report_view.h"
#include "window_kinds.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

namespace {

QString ReadPage(const QString &path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Runs once per window kind. SetUp starts the world, opens a window of that kind and takes the
// main window's single check window, which must exist in this edition. The English test further
// down shows it can be null.
class DataCheckWindow : public testing::TestWithParam<analysis::AnalysisWindow> {
protected:
  void SetUp() override {
    world.Start();
    window = &world.NewWindowOf(GetParam());
    check = world.main().CheckedForm;
    ASSERT_NE(check, nullptr);
  }
  // Gives the location that the check window's view was last pointed at. The cast assumes the test
  // world gives CppWeb as a recording view.
  QString Shown() {
    return static_cast<platform::RecordingReportView *>(check->CppWeb)->Location();
  }

  DesktopWorld world{TestEdition(false)};
  TChiForm *window = nullptr;
  TCheckedForm *check = nullptr;
};

// Each check shows the window with a page of its own, titled for the window that asked.
TEST_P(DataCheckWindow, EachCheckWritesAndShowsANewPage) {
  EXPECT_FALSE(check->isVisible()) << "made hidden at start";
  EXPECT_EQ(check->windowTitle(), QString::fromUtf8("資料檢查"));
  EXPECT_EQ(check->gbox_result->title(), QString::fromUtf8("資料檢查結果"));
  window->edt_Q60->setText("1001");
  window->DataChecked->trigger();
  EXPECT_TRUE(check->isVisible());
  // Q60 is the typed 1001. The length is not typed, so 700 comes from the window's own text. W90
  // must equal the label's text read as a float.
  EXPECT_EQ(check->Q60, 1001);
  EXPECT_EQ(check->SegmentLength, 700);
  EXPECT_EQ(check->W90, window->lab_W90->text().toFloat());
  const QString first = check->ReportFile;
  EXPECT_EQ(Shown(), first);
  const QString page = ReadPage(first);
  const bool operational = GetParam() == analysis::AnalysisWindow::Operational;
  EXPECT_TRUE(page.contains(QString::fromUtf8(
      operational ? "機車專用道運轉分析資料檢查結果" : "機車專用道規劃設計與分析資料檢查結果")));
  EXPECT_TRUE(page.contains(QString::fromUtf8("符合機車尖峰小時需求流率建議值域範圍")));

  // Closing only hides the window: the same check object is reused by the next trigger, which
  // writes a fresh file.
  check->close();
  EXPECT_FALSE(check->isVisible()) << "closing hides it";
  window->DataChecked->trigger();
  EXPECT_TRUE(check->isVisible());
  EXPECT_NE(check->ReportFile, first) << "a page of its own";
  EXPECT_EQ(Shown(), check->ReportFile);
  EXPECT_TRUE(QFileInfo::exists(first)) << "earlier pages stay until the next start";
}

TEST_P(DataCheckWindow, AValueThatIsNoNumberKeepsTheLastPage) {
  window->DataChecked->trigger();
  const QString shown = Shown();
  world.dialogs.Clear();
  // "7x" is not a number, so the check is refused with one box quoting the text, and the view
  // keeps the earlier page.
  window->edt_length->setText("7x");
  window->DataChecked->trigger();
  EXPECT_EQ(Shown(), shown);
  ASSERT_EQ(world.dialogs.Boxes().size(), 1u);
  EXPECT_EQ(world.dialogs.Boxes()[0].text, QString::fromUtf8("「7x」不是有效的數字"));
}

INSTANTIATE_TEST_SUITE_P(Windows, DataCheckWindow, BothWindowKinds(), WindowKindName);

// In the English edition the main window has no check window, and the S1 menu does not carry the
// command.
TEST(DataCheckWindowEnglish, TheEnglishEditionHasNone) {
  DesktopWorld world(TestEdition(true));
  world.Start();
  EXPECT_EQ(world.main().CheckedForm, nullptr);
  TChiForm &window = world.NewWindow();
  EXPECT_FALSE(window.S1->actions().contains(window.DataChecked));
}

} // namespace
