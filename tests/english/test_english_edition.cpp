// The English edition as the user meets it: a new window's values, its simulation run with a
// stand-in for komb.exe in the data folder and with our engine installed as komb.exe, and its
// text set.
#include "platform/panel_status_bar.h"
#include "platform/radio_group.h"
#include "platform/up_down.h"
#include "simulation_desk.h"
#include "texts/text_set.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace {

// The same text is expected both in the box and in status panel 1 after a good run.
const QString kDone =
    "[Simulation is done!]: Click[Simulate]-->[view output data] to read the results";
const QString kErrorCaption = "Error";

QString Fixture(const char *name) { return QString(FIXTURES_DIR "/") + name; }

// The fixture is itself the desk, so Open, InstallEngine, Cell, DataFile and world are reached
// directly; it opens with the English data folder.
class EnglishDesk : public testing::Test, public SimulationDesk {
public:
  EnglishDesk() : SimulationDesk(true, DATA_DIR "/en") {}

  // What a failed run must leave as it was.
  struct Shown {
    // The defaulted == compares every field, so a failed run must leave the grid, run count, chain
    // text, status, report page and analysis group visibility all as they were.
    std::vector<QString> cells;
    QString runCount, chain, status;
    QByteArray page;
    bool anysVisible;
    bool operator==(const Shown &) const = default;
  };
  Shown ShownBy(const TChiForm &w) const {
    Shown s;
    // Cell i is row i / kResultColumns, column i % kResultColumns, so row 2, column 0 sits at
    // index 2 * kResultColumns, which is where the failed-run test reads it.
    for (int i = 0; i < analysis::kResultRows * analysis::kResultColumns; ++i)
      s.cells.push_back(Cell(w, i / analysis::kResultColumns, i % analysis::kResultColumns));
    s.runCount = w.ept_resSimNum->text();
    s.chain = w.lab_travelSpeed567->text();
    s.status = w.child_SBar->PanelText(1);
    // The report page is compared as raw bytes, so any rewrite of it counts as a change.
    s.page = ReadFile(w.ReportFile);
    s.anysVisible = !w.gbox_anys->isHidden();
    return s;
  }
};

TEST_F(EnglishDesk, NewWindowStartsWithTheEnglishValues) {
  TChiForm &w = Open(0);
  EXPECT_EQ(w.Cbo_LSep->currentText(), "Guide Bar");
  EXPECT_EQ(w.Cbo_RSep->currentText(), "Guide Bar");
  EXPECT_EQ(w.lab_L->text(), "-0.32");
  EXPECT_EQ(w.lab_R->text(), "-0.32");
  EXPECT_EQ(w.lab_W90->text(), "1.86");
  EXPECT_EQ(w.lab_cu1->text(), "7114.5");
  EXPECT_EQ(w.edt_uptimedif->text(), "2");
  // The English up-down for the upstream offset stops at 10, and the downstream one starts at 2.
  EXPECT_EQ(w.UD_uptimedif->Max(), 10);
  EXPECT_EQ(w.UD_downtimedif->Position(), 2);
  EXPECT_TRUE(w.gbox_result->isHidden());
  EXPECT_EQ(w.child_SBar->PanelText(1),
            "After input data completely, click [Simulate]-->[KOMB.exe]");
  EXPECT_EQ(w.panel_title->text(), "Motorcycle_Lane_Operational_Analysis");
  int visibleItems = 0;
  for (QAction *item : w.S1->actions())
    visibleItems += item->isVisible() && !item->isSeparator();
  // Exactly three of the visible entries are real items, separators not counted.
  EXPECT_EQ(visibleItems, 3);
  EXPECT_TRUE(world.main().windowTitle().startsWith("ZEV-Motorcycle Lane Analysis"));
}

TEST_F(EnglishDesk, HelpTopicsOfTheEnglishMap) {
  TChiForm &w = Open(0);
  // Requests recorded while the window opened are dropped, so only the three key presses count.
  world.help.requests.clear();
  QTest::keyClick(w.edt_width, Qt::Key_F1);
  QTest::keyClick(w.Cbo_LSep, Qt::Key_F1);
  QTest::keyClick(w.edt_phf, Qt::Key_F1);
  std::vector<int> topics;
  for (const auto &request : world.help.requests)
    topics.push_back(request.second);
  // Three presses give two requests; the expected topics are the ones the English input rules give
  // the width and PHF edits.
  EXPECT_EQ(topics, (std::vector<int>{10006, 10071}));
}

TEST_F(EnglishDesk, RunWithASummaryShowsTheResultsUnmarked) {
  TChiForm &w = Open(1);
  // The installed engine leaves this fixture's text as the report that the run parses.
  InstallEngine(Fixture("kombout_two_runs.txt"));
  w.SExe->trigger();
  // Exactly one box appears, and it is the done message, not an error.
  ASSERT_EQ(world.dialogs.Boxes().size(), 1u);
  EXPECT_EQ(world.dialogs.Boxes()[0].text, kDone);
  EXPECT_EQ(Cell(w, 3, 0), "5");
  EXPECT_EQ(Cell(w, 3, 1), "7");
  // No cell fills its background, and the page has no bgcolor, so no result is marked.
  for (QLabel *cell : w.ResultGrid)
    EXPECT_FALSE(cell && cell->autoFillBackground());
  EXPECT_FALSE(w.gbox_anys->isHidden());
  EXPECT_EQ(w.child_SBar->PanelText(1), kDone);
  const QString page = QString::fromUtf8(ReadFile(w.ReportFile));
  // The run count shown in the window is the one printed on the page.
  EXPECT_TRUE(page.contains("Simulation Run Times: " + w.ept_resSimNum->text() + " </td></tr>"));
  EXPECT_FALSE(page.contains("bgcolor"));
  EXPECT_TRUE(page.contains("Motor Lane Results"));
}

TEST_F(EnglishDesk, EachRunClearsTheGridBeforeItsParse) {
  TChiForm &w = Open(2);
  InstallEngine(Fixture("kombout_two_runs.txt"));
  w.SExe->trigger();
  ASSERT_EQ(Cell(w, 6, 0), "10");
  QByteArray shorter = ReadFile(Fixture("kombout_two_runs.txt"));
  // The last row beginning with 9 and 7 is cut from there up to and including the first newline of
  // the ID-section marker; for example, with the row at byte 1000 and that newline at 1200, bytes
  // 1000 to 1200 go, leaving " \n  ****IDs".
  const int row9 = shorter.lastIndexOf("         9   7");
  shorter.remove(row9, shorter.indexOf("\n \n  ****IDs", row9) + 1 - row9);
  WriteFile(world.UserDataFolder() + "/shorter.txt", shorter);
  InstallEngine(world.UserDataFolder() + "/shorter.txt");
  // The first run's box is cleared, so the count checks only the second run.
  world.dialogs.Clear();
  w.SExe->trigger();
  ASSERT_EQ(world.dialogs.Boxes().size(), 1u);
  EXPECT_EQ(world.dialogs.Boxes()[0].text, kDone);
  EXPECT_EQ(Cell(w, 4, 0), "6");
  // Rows the shorter report lacks must be empty, not left over from the first run.
  EXPECT_EQ(Cell(w, 5, 0), "");
  EXPECT_EQ(Cell(w, 6, 0), "");
}

// A run whose report has no chain part shows no chain results of an earlier run, in the window or
// in the report; the engine's texts are shown as they stand, never as markup.
TEST_F(EnglishDesk, ARunWithoutChainsShowsNoEarlierChainResults) {
  TChiForm &w = Open(2);
  InstallEngine(Fixture("kombout_two_runs.txt"));
  w.SExe->trigger();
  ASSERT_FALSE(w.gbox_newResult->isHidden());
  ASSERT_EQ(w.lab_travelSpeed890->text(), "   31.7");
  // Every chain label uses plain text, so engine output is never read as markup.
  for (QLabel *chain : {w.lab_travelSpeed567, w.lab_freeSpeed567, w.lab_lvlService567,
                        w.lab_travelSpeed890, w.lab_freeSpeed890, w.lab_lvlService890})
    EXPECT_EQ(chain->textFormat(), Qt::PlainText) << chain->objectName().toStdString();
  ASSERT_TRUE(ReadFile(w.ReportFile).contains("31.7"));

  QByteArray noChains = ReadFile(Fixture("kombout_two_runs.txt"));
  // Everything from just after the marker's first newline up to " ALLREAD" is removed, so the
  // chain part goes but ALLREAD and the lane results stay.
  const int chains = noChains.indexOf("\n \n  ****IDs");
  noChains.remove(chains + 1, noChains.indexOf(" ALLREAD") - chains - 1);
  // One value is wrapped in italic tags; the grid must show the tags literally.
  noChains.replace("     951  ", " <i>951</i>  ");
  WriteFile(world.UserDataFolder() + "/no_chains.txt", noChains);
  InstallEngine(world.UserDataFolder() + "/no_chains.txt");
  // The second run uses analysis type 1, while the window was opened with 2.
  w.radgro_analysis->SetItemIndex(1);
  world.dialogs.Clear();
  w.SExe->trigger();
  ASSERT_EQ(world.dialogs.Boxes().size(), 1u);
  EXPECT_EQ(world.dialogs.Boxes()[0].text, kDone);
  EXPECT_TRUE(w.gbox_newResult->isHidden());
  for (QLabel *chain : {w.lab_travelSpeed567, w.lab_lvlService567, w.lab_travelSpeed890,
                        w.lab_freeSpeed890, w.lab_lvlService890})
    EXPECT_EQ(chain->text(), "") << chain->objectName().toStdString();
  const QByteArray page = ReadFile(w.ReportFile);
  // The page must not carry the first run's chain speed over into the new report.
  EXPECT_FALSE(page.contains("31.7")) << "the report prints the earlier chain results";
  EXPECT_FALSE(page.contains("Link No.8 9 10"));

  ASSERT_EQ(Cell(w, 3, 2), "<i>951</i>");
  for (QLabel *cell : w.ResultGrid) {
    if (cell) {
      EXPECT_EQ(cell->textFormat(), Qt::PlainText);
    }
  }
}

TEST_F(EnglishDesk, FailedRunsSayWhyAndKeepTheEarlierResults) {
  struct Case {
    const char *name;
    std::function<void(EnglishDesk &)> engine;
    QString expected; // the beginning of the error box
  } cases[] = {
      {"no summary",
       [](EnglishDesk &d) {
         // The report holds one run and no summary, and the error line given here comes back at
         // the end of the box.
         d.InstallEngine(Fixture("kombout_one_run.txt"), "ERROR 12 IN CARD 23\\n");
       },
       "No results: the simulation program left no lane results in kombout.txt."},
      {"nothing written", [](EnglishDesk &d) { d.InstallEngine("", "", 3); },
       "No results: the simulation program left no lane results in kombout.txt."},
      {"absent", [](EnglishDesk &d) { QFile::remove(d.DataFile("komb.exe")); },
       "The simulation program " + world.MakePaths().AppDataFilePath("komb.exe") +
           " could not be started"},
  };
  TChiForm &w = Open(1);
  InstallEngine(Fixture("kombout_two_runs.txt"));
  w.SExe->trigger();
  // A good run first, so each failure below can be checked against the results it must keep.
  const Shown before = ShownBy(w);
  // Row 2, column 0 of the first run reads 5.
  ASSERT_EQ(before.cells[2 * analysis::kResultColumns], "5");
  for (const Case &c : cases) {
    world.dialogs.Clear();
    c.engine(*this);
    w.SExe->trigger();
    const auto boxes = world.dialogs.Boxes();
    ASSERT_EQ(boxes.size(), 1u) << c.name;
    EXPECT_TRUE(boxes[0].text.startsWith(c.expected))
        << c.name << ": " << boxes[0].text.toStdString();
    EXPECT_EQ(boxes[0].caption, kErrorCaption) << c.name;
    EXPECT_TRUE(ShownBy(w) == before) << c.name;
    // The earlier report must be gone or different, so the results of a failed run are never
    // parsed from an old kombout.txt.
    EXPECT_FALSE(QFile::exists(DataFile("kombout.txt")) &&
                 ReadFile(DataFile("kombout.txt")) == ReadFile(Fixture("kombout_two_runs.txt")))
        << c.name << ": the earlier report is gone";
  }
  // The first case runs once more on its own, to check that the engine's error line closes the box
  // after a newline.
  world.dialogs.Clear();
  cases[0].engine(*this);
  w.SExe->trigger();
  EXPECT_TRUE(world.dialogs.Boxes().at(0).text.endsWith("\nERROR 12 IN CARD 23"))
      << world.dialogs.Boxes().at(0).text.toStdString();
}

// The engine's stop texts that do not begin with ERROR are shown whole in the error box, without
// the progress lines before them.
TEST_F(EnglishDesk, EveryLineOfTheStopMessageIsShown) {
  ExpectEveryStopLineShown(
      Open(1), "No results: the simulation program left no lane results in kombout.txt.");
}

// Our engine installed as komb.exe runs the English templates written from the window.
class EnglishWithEngine : public EnglishDesk, public testing::WithParamInterface<int> {};

TEST_P(EnglishWithEngine, ShowsTheResultsAndTheEnglishReport) {
  // Copying fails when the target already exists, so this checks that the folder held no komb.exe.
  ASSERT_TRUE(QFile::copy(DROVIK_BINARY, world.ShareFolder() + "/QARN/komb.exe"));
  TChiForm &w = Open(GetParam());
  // Every phase edit that is empty or 0 is set to 3, and any other value is kept.
  for (QWidget *edit : w.PhaseControls)
    if (auto *time = qobject_cast<QLineEdit *>(edit))
      time->setText(time->text() == "0" || time->text().isEmpty() ? "3" : time->text());
  w.edt_Q60->setText("1000");
  // Capacity is recomputed after Q60 changes, before the run writes the deck.
  w.ComputeCapacity();
  w.SExe->trigger();
  ASSERT_EQ(world.dialogs.Boxes().size(), 1u);
  EXPECT_EQ(world.dialogs.Boxes()[0].text, kDone);
  EXPECT_FALSE(ReadFile(DataFile("kombout.txt")).contains("ERROR"));
  EXPECT_FALSE(w.ept_resSimNum->text().trimmed().isEmpty());
  EXPECT_FALSE(Cell(w, 1, 0).isEmpty());
  // The deck is written with CRLF line ends, which the engine accepts, as its own refused-card
  // test shows.
  EXPECT_TRUE(ReadFile(DataFile("komb.txt")).contains("\r\n"));
  const QString page = QString::fromUtf8(ReadFile(w.ReportFile));
  EXPECT_TRUE(page.contains("Simulation Run Times: "));
  EXPECT_TRUE(page.contains("<th >Free-Flow Speed(km/h)</th>"));
  // The page prints grid cell row 1, column 2 as a table cell.
  EXPECT_TRUE(page.contains(">" + Cell(w, 1, 2) + "</td>"));
}

// Instances are named Type1 and Type2 after the opening type.
INSTANTIATE_TEST_SUITE_P(Types, EnglishWithEngine, testing::Values(1, 2),
                         [](const auto &info) { return "Type" + std::to_string(info.param); });

TEST(EnglishTextSet, EveryKeyIsAChineseKeyAndOverridesSomething) {
  QFile file(":/texts/en.tsv");
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  QStringList errors;
  // The English set is read from the resource, and every parse error is collected to be reported
  // at once.
  const TextSet en = TextSet::Parse(file.readAll(), &errors);
  EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
  const TextSet zh = ChineseTexts();
  for (const QString &key : en.Keys()) {
    EXPECT_TRUE(zh.Contains(key)) << key.toStdString();
    // An English text equal to the Chinese one overrides nothing.
    EXPECT_NE(en.Get(key), zh.Get(key)) << key.toStdString() << " repeats the Chinese text";
  }
}

TEST(EnglishTextSet, HoldsEveryEnglishTextOfTheEdition) {
  const TextSet en = EnglishTexts();
  std::set<QString> texts;
  // Texts of several lines are split, so each expected entry is matched against a single line.
  for (const QString &key : en.Keys())
    for (const QString &line : en.Get(key).split(u'\n'))
      texts.insert(line);
  const char *const expected[] = {
      "ZEV-Motorcycle Lane Analysis",
      "&File(&F)",
      "New(&N)",
      "&Open(&O)",
      "Save(&S)",
      "Save As(&A)",
      "Close(&C)",
      "Export To......",
      "Preview",
      "Print(&P)",
      "&Printer Setup",
      "Exit(&E)",
      "Edit(&E)",
      "Undo(&U)",
      "Cut(&T)",
      "Copy(&C)",
      "Paste(&P)",
      "View(&V)",
      "&ToolBar",
      "&Status Bar",
      "File Browse(&B)",
      "Window(&W)",
      "&Tile Arrange",
      "&Tile Horizontally",
      "&Tile Vertically",
      "&Cascade",
      "&Arrange",
      // start, analysis-kind and about dialogs
      "Select Type of Analysis",
      "Analysis Type",
      "Operational Analysis",
      "Planning and Design Analysis",
      "OK",
      "Cancel",
      "Motorcycle Lane Analysis",
      "File...",
      "Creative New Project",
      "Open Project",
      "Update Record",
      "2007/12/18 QARN2006 - English version3",
      // analysis windows
      "Shortcut",
      "Analyst",
      "Agency/Company",
      "Date Performed",
      "Analysis Time Period",
      "From/To",
      "Street name/Direction",
      "Client",
      "Analysis Target Year",
      "Project Abstract",
      "Hide",
      "Show",
      "Motorcycle Lane Plannig and Design Analysis",
      "Analysis Type",
      "Uninterrupted Flow",
      "Isolated Signalized Intersection",
      "Affected Signalized Intersection",
      "Geometric Design",
      "Lane Wid.(W)",
      "Median Type",
      "Left",
      "Right",
      "Left lane Width Adj. Factor(L)",
      "Right lane Width Adj. Factor(R)",
      "W90",
      "Lane Length",
      "Grade",
      "Capacity(Uninterrupted)",
      "Guide Bar",
      "Concrete",
      "Undivided",
      "Demand Flow Rate",
      "Peak Hour Demand Flow Rate",
      "Peak Hourly Volume",
      "PHF",
      "Peak 15min. Demand Flow Rate",
      "Peak 15min. Volume",
      "Turning Percentage(%)",
      "Straight",
      "Design Annual Average Daily Traffic (AADT)",
      "Design Hourly Flow Factor (K)",
      "Direction Factor (D)",
      "Timing Plan",
      "Cycle",
      "sec",
      "Note: Phase 2 is for Motorcycle Lane",
      "Note: Phase 3 and  4 are for Motorcycle Lane",
      "Phase Type",
      "Uptream",
      "Downstream",
      "No. of Phases",
      "Offset ",
      "Motor Lane Results",
      "Link",
      "Lane",
      "Flow",
      "Total Delay",
      "Queue length",
      "LOS1",
      "Stopped Delay",
      "Mean Speed",
      "Free-Flow Speed",
      "LOS2",
      "Simulation Run Times ",
      "Simulation Run Times",
      "The Results",
      "Link No.5 6 7",
      "Link No.8 9 10",
      "Avg. Travel Speed",
      "Avg. Free Speed",
      "Level of Service",
      "Average approach delay(sec/veh)",
      "Manual/Automatic Change",
      "Manual Mode",
      "Automatic Mode",
      "Help(&H)",
      "Contents(&H)...",
      "&Index...",
      "About(&A)...",
      "Run Simulation(&S)",
      "RUN KOMB.exe",
      "View Input File",
      "View Output File",
      "Best viewed with 1024*768 resolution",
      "After input data completely, click [Simulate]-->[KOMB.exe]",
      // texts the program writes
      "Basic Data",
      "Top",
      "Motorcycle_Lane_Operational_Analysis",
      "Motorcycle_Lane_Plannig_and_Design_Analysis",
      "Capacity(Signalized)",
      "QARN is best viewed with 1024*768 resolution,would you want to change to the "
      "best-viewed resolution?",
      "[Simulation is done!]: Click[Simulate]-->[view output data] to read the results",
      "Attention:KOMB runs successfully only while files save under root directory！",
  };
  // A missing text is reported by its own string.
  for (const char *text : expected)
    EXPECT_TRUE(texts.count(QString::fromUtf8(text))) << text;
}

} // namespace
