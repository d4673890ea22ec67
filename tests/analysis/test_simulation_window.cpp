// The simulation of the analysis windows: Run simulation writes komb.txt into the data folder,
// runs the engine there and shows its report. The engine here is a small script standing in for
// drovik, so each test decides what the engine writes and how it ends.
#include "platform/panel_status_bar.h"
#include "platform/radio_group.h"
#include "simulation_desk.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>

namespace {

const QString kFinished =
    QString::fromUtf8("[執行模擬模式結束]：請按[執行模擬]-->[檢視輸出檔]讀取分析結果");
const QString kFailed = QString::fromUtf8("[執行模擬失敗]：模擬未能執行，沒有分析結果");
const QString kNoResults = QString::fromUtf8("無法分析結果!");

QString Fixture(const char *name) { return QString(FIXTURES_DIR "/") + name; }

bool Yellow(const TChiForm &w, int row) {
  const QLabel *cell = w.ResultGrid[row * analysis::kResultColumns];
  return cell && cell->autoFillBackground() &&
         cell->palette().color(QPalette::Window) == QColor(Qt::yellow);
}

// The Chinese edition with the shipped templates.
class ChineseDesk : public SimulationDesk {
public:
  ChineseDesk() : SimulationDesk(false, DATA_DIR) {}
};

class SimulationWindow : public testing::Test, public ChineseDesk {};

TEST_F(SimulationWindow, ResultGroupsWaitForTheFirstRun) {
  TChiForm &w = Open(1);
  EXPECT_TRUE(w.gbox_anys->isHidden());
  EXPECT_TRUE(w.gbox_newResult->isHidden());
  EXPECT_TRUE(w.S1->isEnabled());
  EXPECT_EQ(w.Label86->text(), QString::fromUtf8("模擬次數"));
  EXPECT_TRUE(w.ept_resSimNum->isReadOnly());
  for (QLabel *cell : w.ResultGrid)
    EXPECT_EQ(cell, nullptr);
}

TEST_F(SimulationWindow, FreshDataFolderIsFilledFromTheShareFolder) {
  Open(1);
  EXPECT_EQ(ReadFile(DataFile("motor1.txt")), ReadFile(DATA_DIR "/motor1.txt"));
  EXPECT_EQ(ReadFile(DataFile("motor2.txt")), ReadFile(DATA_DIR "/motor2.txt"));
}

TEST_F(SimulationWindow, IsolatedRunShowsTheSummaryWithTheMotorcycleLaneMarked) {
  TChiForm &w = Open(1);
  InstallEngine(Fixture("kombout_two_runs.txt"));
  w.SExe->trigger();

  EXPECT_EQ(BoxTexts(), std::vector<QString>{kFinished});
  EXPECT_FALSE(ReadFile(DataFile("komb.seen")).isEmpty()) << "the engine found its input";
  EXPECT_EQ(ReadFile(DataFile("komb.seen")), ReadFile(DataFile("komb.txt")));
  EXPECT_FALSE(w.gbox_anys->isHidden());
  EXPECT_FALSE(w.gbox_newResult->isHidden());
  EXPECT_EQ(w.ept_resSimNum->text(), "           2");
  EXPECT_EQ(Cell(w, 0, 0), "") << "the line under the header";
  const QStringList row3 = {"5", "7", "951", "18.2", "B", "24.0", "31.5", "27.9", "48.0", "B"};
  for (int column = 0; column < row3.size(); ++column)
    EXPECT_EQ(Cell(w, 3, column), row3[column]);
  EXPECT_EQ(Cell(w, 6, 0), "10");
  EXPECT_EQ(Cell(w, 7, 0), "") << "the line before the chains";
  for (int row = 0; row < 8; ++row)
    EXPECT_EQ(Yellow(w, row), row == 3) << row;
  EXPECT_EQ(w.lab_travelSpeed567->text(), "   25.3");
  EXPECT_EQ(w.lab_freeSpeed567->text(), "   48.0");
  EXPECT_EQ(w.lab_lvlService567->text(), "  C");
  EXPECT_EQ(w.lab_travelSpeed890->text(), "   31.7");
  EXPECT_EQ(w.lab_lvlService890->text(), "  B");
  EXPECT_EQ(w.child_SBar->PanelText(1), kFinished);
  EXPECT_TRUE(w.SInput->isEnabled());
  EXPECT_TRUE(w.SOutput->isEnabled());

  const QString page = ReadFile(w.ReportFile);
  EXPECT_TRUE(page.contains("           2 次")) << "the report shows the run";
  EXPECT_TRUE(page.contains("951"));
  EXPECT_TRUE(page.contains("   47.5 kph"));
}

TEST_F(SimulationWindow, AffectedRunMarksTheLanesOfLinksSixAndNine) {
  TChiForm &w = Open(2);
  InstallEngine(Fixture("kombout_two_runs.txt"));
  w.SExe->trigger();
  EXPECT_EQ(BoxTexts(), std::vector<QString>{kFinished});
  EXPECT_TRUE(ReadFile(DataFile("komb.seen")).contains("51  1    2    4"))
      << "the affected deck with the downstream plan";
  for (int row = 0; row < 8; ++row)
    EXPECT_EQ(Yellow(w, row), row == 4 || row == 5) << row;
}

// Each failure clears what an earlier run showed and says why there are no results.
TEST_F(SimulationWindow, FailedRunsShowNoEarlierResults) {
  struct Case {
    const char *name;
    std::function<void(ChineseDesk &)> prepare;
    std::vector<QString> boxes;
    QString panel = kFinished; // what panel 1 says of the run
  };
  const std::vector<Case> cases = {
      {"single run",
       [](ChineseDesk &t) { t.InstallEngine(Fixture("kombout_one_run.txt")); },
       {kNoResults}},
      {"engine stopped at an input error",
       [](ChineseDesk &t) {
         t.InstallEngine("",
                         "ERROR: SUM OF TURNING PROPORTIONS NOT EQUAL\\n"
                         "         TO 100%% in TYPE 25 data\\n",
                         1);
       },
       {kNoResults + "\nERROR: SUM OF TURNING PROPORTIONS NOT EQUAL\n"
                     "         TO 100% in TYPE 25 data"}},
      {"missing engine",
       [](ChineseDesk &t) { QFile::remove(t.DataFile("drovik")); },
       {QString::fromUtf8("無法啟動模擬程式%ENGINE%，無法執行模擬!")},
       kFailed},
      {"missing template",
       [](ChineseDesk &t) { QFile::remove(t.DataFile("motor1.txt")); },
       {QString::fromUtf8("檔案motor1.txt不存在，無法執行模擬!"), kNoResults},
       kFailed},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ChineseDesk t;
    TChiForm &w = t.Open(1);
    t.InstallEngine(Fixture("kombout_two_runs.txt"));
    w.SExe->trigger();
    ASSERT_EQ(w.ept_resSimNum->text(), "           2");
    t.world.dialogs.Clear();

    c.prepare(t);
    w.SExe->trigger();
    std::vector<QString> boxes = c.boxes;
    for (QString &box : boxes)
      box.replace("%ENGINE%", t.world.UserDataFolder() + "/QARN/drovik");
    EXPECT_EQ(t.BoxTexts(), boxes);
    EXPECT_EQ(w.ept_resSimNum->text(), "");
    for (int row = 0; row < analysis::kResultRows; ++row) {
      EXPECT_FALSE(Yellow(w, row));
      for (int column = 0; column < analysis::kResultColumns; ++column)
        EXPECT_EQ(Cell(w, row, column), "");
    }
    EXPECT_EQ(w.lab_travelSpeed567->text(), "");
    EXPECT_EQ(w.lab_lvlService890->text(), "");
    EXPECT_FALSE(QFile::exists(t.DataFile("kombout.txt")) &&
                 ReadFile(t.DataFile("kombout.txt")).contains("Summary"))
        << "the earlier report is gone";
    EXPECT_FALSE(w.gbox_anys->isHidden());
    EXPECT_EQ(w.child_SBar->PanelText(1), c.panel);
  }
}

// The engine's stop texts that do not begin with ERROR are shown whole under the no-results
// message, without the progress lines before them.
TEST_F(SimulationWindow, EveryLineOfTheStopMessageIsShown) {
  ExpectEveryStopLineShown(Open(1), kNoResults);
}

// The hidden compute button writes komb.txt from the template of the type and runs the engine,
// and reads nothing back. The planning-and-design window writes the same deck from the same
// demand, here derived from its daily traffic.
TEST_F(SimulationWindow, ComputeButtonWritesTheInputAndRunsTheEngine) {
  for (int type : {1, 2}) {
    std::map<bool, QByteArray> decks;
    for (bool planningDesign : {false, true}) {
      SCOPED_TRACE("type " + std::to_string(type) + (planningDesign ? " TChiForm1" : " TChiForm"));
      ChineseDesk t;
      TChiForm &w = t.Open(type, planningDesign);
      if (planningDesign) {
        w.edt_K->setText("0.1");
        w.edt_D->setText("0.55");
        w.edt_ADT->selectAll();
        QTest::keyClicks(w.edt_ADT, "20000");
        QTest::keyClick(w.edt_ADT, Qt::Key_Return);
        t.world.dialogs.Clear();
      } else {
        w.edt_Q60->setText("1100");
      }
      ASSERT_EQ(w.edt_Q60->text(), "1100");
      t.InstallEngine(Fixture("kombout_two_runs.txt"));
      w.btn_com->click();
      decks[planningDesign] = ReadFile(t.DataFile("komb.seen"));
      EXPECT_FALSE(decks[planningDesign].isEmpty()) << "the engine ran on its input";
      EXPECT_TRUE(t.world.dialogs.Events().empty());
      EXPECT_TRUE(w.gbox_anys->isHidden()) << "the report is not read";
      EXPECT_EQ(Cell(w, 3, 0), "");
    }
    EXPECT_EQ(decks[false], decks[true]) << "type " << type;
  }
}

TEST_F(SimulationWindow, ComputeButtonRunsNothingForUninterruptedFlow) {
  TChiForm &w = Open(0);
  w.btn_comClick();
  EXPECT_FALSE(QFile::exists(DataFile("komb.txt")));
  EXPECT_TRUE(world.dialogs.Events().empty());
  // Without the engine the signalized types say that it cannot be started.
  w.radgro_analysis->SetItemIndex(1);
  world.dialogs.Clear();
  w.btn_com->click();
  EXPECT_EQ(BoxTexts(), std::vector<QString>{QString::fromUtf8("無法啟動模擬程式%1，無法執行模擬!")
                                                 .arg(world.UserDataFolder() + "/QARN/drovik")});
}

// The engine's files are shown read-only by the program itself, never handed to the desktop,
// whose program for text files may fail to start unseen; a file not there is named in a box.
TEST_F(SimulationWindow, ViewCommandsShowTheEngineFiles) {
  TChiForm &w = Open(1);
  WriteFile(DataFile("komb.txt"), "CARD 1\n");
  w.SInput->trigger();
  w.SOutput->trigger();
  EXPECT_TRUE(world.openedFiles.empty()) << "handed to the desktop";
  EXPECT_EQ(BoxTexts(), std::vector<QString>{QString::fromUtf8("檔案不存在，無法開啟\n") +
                                             DataFile("kombout.txt")});
  auto views = [&] { return world.main().findChildren<QPlainTextEdit *>("TextFileView"); };
  ASSERT_EQ(views().size(), 1);
  QPlainTextEdit *view = views().front();
  EXPECT_TRUE(view->isVisible());
  EXPECT_TRUE(view->isReadOnly());
  EXPECT_EQ(view->toPlainText(), "CARD 1\n");

  // Asked again, the same window shows the file as it is now.
  WriteFile(DataFile("komb.txt"), "CARD 2\n");
  w.SInput->trigger();
  ASSERT_EQ(views().size(), 1);
  EXPECT_EQ(view->toPlainText(), "CARD 2\n");
  // Once closed, a new one comes.
  view->close();
  w.SInput->trigger();
  const auto shown = views();
  EXPECT_EQ(std::count_if(shown.begin(), shown.end(), [](QWidget *v) { return v->isVisible(); }),
            1);
}

} // namespace
