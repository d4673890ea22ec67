// The planning-and-design window: what it has beyond the operational window (daily traffic, K
// and D, its title, tables and analysis kind) and that the rest behaves as in the operational
// window.
#include "desktop_world.h"
#include "platform/radio_group.h"
#include "platform/report_view.h"
#include "platform/up_down.h"

#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class ChiForm1Test : public testing::Test {
protected:
  // Open starts the world and only then creates the planning-and-design window, so a test that
  // removes start files, as MissingTablesAreEachReported does, has to do it before calling Open.
  TChiForm1 &Open() {
    world.Start();
    return world.NewPlanningDesignWindow();
  }
  // Types a text into an edit and commits it with Enter, as the user does.
  static void Commit(QLineEdit *edit, const QString &text) {
    edit->setFocus();
    // Selecting all first makes the typed text replace the edit's contents, so committing "0.1"
    // over the default "0.08" leaves "0.1" and not the two run together.
    edit->selectAll();
    QTest::keyClicks(edit, text);
    // keyClicks only types; it is Return that commits the edit and sets off whatever follows from
    // the new value.
    QTest::keyClick(edit, Qt::Key_Return);
  }
  // Each test owns a fresh world, so windows and recorded dialog events never carry over from one
  // test to the next.
  DesktopWorld world{TestEdition(false)};
};

// isEnabled is also false when a parent is disabled, while WA_ForceDisabled is set only by the
// control's own setEnabled(false), so this tells whether the window disabled the control itself.
bool OwnEnabled(const QWidget *control) { return !control->testAttribute(Qt::WA_ForceDisabled); }

// A file that cannot be opened reads as an empty string, so a contains check on it simply fails.
QString Page(const QString &path) {
  QFile file(path);
  file.open(QIODevice::ReadOnly);
  return QString::fromUtf8(file.readAll());
}

} // namespace

TEST_F(ChiForm1Test, NewWindowDefaults) {
  TChiForm1 &w = Open();
  // Tag 1 sets this window apart from the operational window, whose Tag is 0 in
  // KindsWithoutAWindowCreateNothing.
  EXPECT_EQ(w.Tag(), 1);
  EXPECT_EQ(w.objectName(), "ChiForm1");
  EXPECT_EQ(w.windowTitle(), "Corvandel1");
  EXPECT_EQ(w.panel_title->text(), QString::fromUtf8("機車專用道規劃及設計分析"));
  EXPECT_EQ(w.lab_cu1->text(), "9036") << "the same capacity as a new operational window";
  EXPECT_EQ(w.radgro_analysis->ItemIndex(), 0);
  // Each up-down position is its edit's text times 100: 0.08 gives 8, 0.5 gives 50 and 0.9 gives
  // 90. ADT and Q60 have no up-down.
  struct Input {
    QLineEdit *edit;
    const char *text;
    platform::UpDown *upDown;
    int position;
  } inputs[] = {{w.edt_ADT, "0", nullptr, 0},
                {w.edt_K, "0.08", w.UD_K, 8},
                {w.edt_D, "0.5", w.UD_D, 50},
                {w.edt_Q60, "0", nullptr, 0},
                {w.edt_phf, "0.9", w.UD_phf, 90}};
  for (const Input &input : inputs) {
    SCOPED_TRACE(input.edit->objectName().toStdString());
    EXPECT_EQ(input.edit->text(), input.text);
    // Analysis type 0, the default checked above, disables every demand input and its up-down.
    EXPECT_FALSE(input.edit->isEnabled());
    if (input.upDown) {
      EXPECT_EQ(input.upDown->Position(), input.position);
      EXPECT_FALSE(input.upDown->isEnabled());
    }
  }
  EXPECT_EQ(w.edt_ADT->maxLength(), 5);
  // 32767 is QLineEdit's default maxLength, so this edit is left without a limit of its own.
  EXPECT_EQ(w.edt_percent_left->maxLength(), 32767) << "no limit in this window";
  EXPECT_EQ(w.edt_Q60->maxLength(), 4);
  EXPECT_EQ(w.Label30->text(), QString::fromUtf8("時段數"));
  EXPECT_EQ(w.Label31->text(), QString::fromUtf8("週期長度"));
  EXPECT_EQ(w.findChild<QLabel *>("lab_ADTCaption")->text(),
            QString::fromUtf8("設計年平均機車日流量(ADT)"));
  EXPECT_EQ(w.findChild<QLabel *>("Label39")->text(), QString::fromUtf8("機車尖峰小時流量(Q60)"));
  EXPECT_TRUE(w.FgTable && w.MatchingTable);
  EXPECT_FALSE(w.DriveTimeTable || w.LosTable);
  EXPECT_TRUE(QFileInfo(w.ReportFile).isFile());
  // The cast holds only because the test world records reports in a RecordingReportView.
  EXPECT_EQ(static_cast<platform::RecordingReportView *>(w.CppWeb)->Location(), w.ReportFile);
  EXPECT_TRUE(Page(w.ReportFile).contains(QString::fromUtf8("ZEV QARN 機車專用道設計分析")));
  EXPECT_TRUE(world.dialogs.Events().empty());
}

// A window filled from a project keeps the form's title until the project's title is set.
TEST_F(ChiForm1Test, WindowForAProjectKeepsTheFormTitle) {
  world.Start();
  world.main().AnalysisKind = 1;
  world.main().OpenFromFile = true;
  // With AnalysisKind 1 and OpenFromFile set, the window is built as if filled from a project, and
  // the title expected here differs from the one a new window shows.
  world.main().CreateAnalysisWindow();
  auto *w = static_cast<TChiForm1 *>(world.main().ClientArea->subWindowList().last()->widget());
  EXPECT_EQ(w->panel_title->text(), QString::fromUtf8("機車專用道設計分析"));
}

TEST_F(ChiForm1Test, KindsWithoutAWindowCreateNothing) {
  world.Start();
  world.main().AnalysisKind = 3;
  world.main().CreateAnalysisWindow();
  EXPECT_TRUE(world.main().ClientArea->subWindowList().isEmpty());
  world.main().AnalysisKind = 0;
  world.main().CreateAnalysisWindow();
  // This relies on kind 0 having added a window; kind 3 adds none, so the list would otherwise
  // still be empty.
  EXPECT_EQ(
      static_cast<TChiForm *>(world.main().ClientArea->subWindowList().last()->widget())->Tag(), 0);
}

TEST_F(ChiForm1Test, MissingTablesAreEachReported) {
  world.RemoveStartFile("RQFfg.ini");
  world.RemoveStartFile("RQFmatching.ini");
  TChiForm1 &w = Open();
  const auto boxes = world.dialogs.Boxes();
  // Each removed ini file gives its own box, so two removed files give exactly two boxes, after
  // which the window still computes its default capacity.
  ASSERT_EQ(boxes.size(), 2u);
  for (const auto &box : boxes) {
    EXPECT_EQ(box.text, QString::fromUtf8("找不到相關ini檔"));
    EXPECT_EQ(box.caption, QString::fromUtf8("錯誤訊息視窗"));
  }
  EXPECT_EQ(w.lab_cu1->text(), "9036") << "the window works";
}

TEST_F(ChiForm1Test, DailyTrafficFollowsTheAnalysisType) {
  TChiForm1 &w = Open();
  const std::initializer_list<QWidget *> demand{
      w.edt_ADT, w.edt_K,   w.UD_K,    w.edt_D,
      w.UD_D,    w.edt_Q60, w.edt_phf, w.findChild<QLabel *>("lab_KCaption")};
  // The order 1, 0, 2 checks both ways of switching: the controls are disabled on entering type 0
  // and enabled again on leaving it.
  for (int type : {1, 0, 2}) {
    w.radgro_analysis->SetItemIndex(type);
    for (QWidget *control : demand)
      EXPECT_EQ(OwnEnabled(control), type != 0)
          << control->objectName().toStdString() << " in type " << type;
  }
}

TEST_F(ChiForm1Test, Q60AndQ15FromTheDailyTraffic) {
  TChiForm1 &w = Open();
  w.radgro_analysis->SetItemIndex(1);
  Commit(w.edt_K, "0.1");
  Commit(w.edt_D, "0.55");
  Commit(w.edt_ADT, "20000");
  // 20000 x 0.1 x 0.55 = 1100. The expected Q15 of 1222 equals 1100 divided by the default PHF of
  // 0.9 (1222.2) with the fraction dropped.
  EXPECT_EQ(w.edt_Q60->text(), "1100");
  EXPECT_EQ(w.lab_Q15->text(), "1222");
  EXPECT_TRUE(world.dialogs.Events().empty());
}

// Both windows compute the same capacity from the same inputs, in each analysis type.
TEST_F(ChiForm1Test, CapacityAsInTheOperationalWindow) {
  TChiForm1 &planning = Open();
  TChiForm &operational = world.NewWindow();
  for (int type : {1, 2}) {
    // The cast gives both pointers the same type, so the braced list can be deduced as a list of
    // TChiForm pointers.
    for (TChiForm *w : {static_cast<TChiForm *>(&planning), &operational}) {
      w->radgro_analysis->SetItemIndex(type);
      w->edt_Q60->setText("1500");
      w->edt_cycle->setText("90");
      w->edt_downcycle->setText("120");
      static_cast<QLineEdit *>(w->PhaseControls[1])->setText("40");
      static_cast<QLineEdit *>(w->PhaseControls[96 + 2])->setText("30");
      static_cast<QLineEdit *>(w->PhaseControls[96 + 3])->setText("25");
      // setText does not commit an edit, so the capacity has to be computed by calling
      // ComputeCapacity directly.
      w->ComputeCapacity();
    }
    EXPECT_EQ(planning.lab_cu1->text(), operational.lab_cu1->text()) << "type " << type;
    EXPECT_EQ(planning.lab_Q15->text(), operational.lab_Q15->text()) << "type " << type;
  }
  // This shows the inputs really moved the capacity away from the default, so the equality checks
  // are not just two untouched defaults agreeing.
  EXPECT_NE(planning.lab_cu1->text(), "9036");
}
