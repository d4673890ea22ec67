// Saving and opening projects as the user does it: Save, Save As and Open of the main window on
// the analysis windows, the project reader's refusals, and the commands that find no analysis
// window to act on.
#include "../planning/sf_table_fixture.h"
#include "analysis/project_record.h"
#include "desktop_world.h"
#include "platform/radio_group.h"
#include "platform/report_view.h"
#include "platform/up_down.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <tuple>
#include <utility>
#include <vector>

using platform::Answer;
using platform::ScriptedDialogs;

namespace {

// What a window shows of its project: the texts of its edits and of the given labels, the items
// of its radio groups and combo boxes, its date and its up-down positions.
std::map<QString, QString> Snapshot(const QWidget &w,
                                    std::initializer_list<const QLabel *> labels) {
  std::map<QString, QString> values;
  auto named = [](const QObject *o) {
    return !o->objectName().isEmpty() && !o->objectName().startsWith("qt_");
  };
  for (const QLineEdit *edit : w.findChildren<QLineEdit *>())
    if (named(edit))
      values[edit->objectName()] = edit->text();
  for (const QLabel *label : labels)
    values[label->objectName()] = label->text();
  for (const platform::UpDown *upDown : w.findChildren<platform::UpDown *>())
    values[upDown->objectName()] = QString::number(upDown->Position());
  for (const platform::RadioGroup *group : w.findChildren<platform::RadioGroup *>())
    values[group->objectName()] = QString::number(group->ItemIndex());
  for (const QComboBox *combo : w.findChildren<QComboBox *>())
    if (named(combo))
      values[combo->objectName()] = QString::number(combo->currentIndex());
  for (const QDateEdit *date : w.findChildren<QDateEdit *>())
    values[date->objectName()] = date->date().toString(Qt::ISODate);
  return values;
}

// Everything a project keeps of an analysis window, its grid and computed labels with it.
std::map<QString, QString> Snapshot(const TChiForm &w) {
  std::map<QString, QString> values =
      Snapshot(w, {w.panel_title, w.lab_L, w.lab_R, w.lab_W90, w.lab_cu1, w.lab_Q15});
  for (int i = 0; i < analysis::kPhaseControls; ++i)
    if (auto *edit = qobject_cast<QLineEdit *>(w.PhaseControls[i]))
      values["grid" + QString::number(i)] = edit->text();
  return values;
}

std::map<QString, QString> Snapshot(const TChiForm2 &w) {
  return Snapshot(w, {w.panel_title, w.lab_SFd, w.lab_MSF, w.lab_widone, w.lab_widtwo});
}

// Greens of first, first + 1, ... seconds, ambers of 3 and all-reds of 2.
void SetGrid(TChiForm &w, analysis::Intersection at, int phases, int first) {
  for (int phase = 0; phase < phases; ++phase)
    for (analysis::TimeRow row : analysis::kTimeRows)
      static_cast<QLineEdit *>(w.PhaseControls[analysis::PhaseEditIndex(at, row, phase)])
          ->setText(QString::number(row == analysis::TimeRow::Green   ? first + phase
                                    : row == analysis::TimeRow::Amber ? 3
                                                                      : 2));
}

// A window of the analysis type whose values differ from a new window's.
void Fill(TChiForm &w, int type) {
  w.panel_title->setText(QString::fromUtf8("中山路機車道"));
  const char *basic[] = {"WangDaMing", "交通部", "07:00-09:00", "A-B",
                         "中山路",     "台北市", "2030",        "summary"};
  for (int i = 0; i < 8; ++i)
    w.BasicDataEdits()[i]->setText(QString::fromUtf8(basic[i]));
  w.DateTimePicker->setDate(QDate(2023, 11, 7));
  w.radgro_analysis->SetItemIndex(type);
  w.edt_width->setText("2.3");
  w.UD_width->SetPosition(23);
  w.Cbo_LSep->setCurrentIndex(1);
  w.Cbo_RSep->setCurrentIndex(0);
  w.edt_grad->setText("-2.5");
  w.UD_grad->SetPosition(-25);
  if (type != 0) {
    w.edt_length->setText("450");
    w.UD_length->SetPosition(450);
    w.edt_Q60->setText("1800");
    w.edt_phf->setText("0.85");
    w.UD_phf->SetPosition(85);
    w.edt_percent_left->setText("15");
    w.UD_percent_left->SetPosition(150);
    w.edt_percent_direct->setText("72.5");
    w.UD_percent_direct->SetPosition(725);
    w.edt_percent_right->setText("12.5");
    w.UD_percent_right->SetPosition(125);
  }
  if (type == 1) {
    SetGrid(w, analysis::Intersection::Own, 2, 40);
    w.edt_cycle->setText("91");
  } else if (type == 2) {
    SetGrid(w, analysis::Intersection::Upstream, 4, 20);
    SetGrid(w, analysis::Intersection::Downstream, 4, 30);
    w.edt_upcycle->setText("106");
    w.edt_downcycle->setText("146");
    w.edt_uptimedif->setText("12");
    w.UD_uptimedif->SetPosition(12);
    w.edt_downtimedif->setText("8");
    w.UD_downtimedif->SetPosition(8);
  }
  if (w.edt_ADT) {
    w.edt_ADT->setText("25000");
    w.edt_K->setText("0.12");
    w.UD_K->SetPosition(12);
    w.edt_D->setText("0.55");
    w.UD_D->SetPosition(55);
  }
  w.ComputeCapacity();
  w.MarkModified();
}

class ProjectFiles : public testing::Test {
protected:
  explicit ProjectFiles(bool english = false) : world(TestEdition(english)) {}
  void SetUp() override {
    QDir().mkpath(DataFile(QString()));
    world.Start();
  }
  TMainForm &main() { return world.main(); }
  TChiForm &Active() { return *static_cast<TChiForm *>(main().ActiveChild()); }
  int ChildCount() { return static_cast<int>(main().Children().size()); }
  QString DataFile(const QString &name) { return world.UserDataFolder() + "/QARN/" + name; }
  // A window closed as the user closes it, so that its project opens in a new window again.
  static void CloseWindow(QWidget &window) { ASSERT_TRUE(DesktopWorld::Close(window)); }

  DesktopWorld world;
};

struct Shape {
  analysis::AnalysisWindow kind;
  int type;
  int lines;
};

class RoundTrip : public ProjectFiles, public testing::WithParamInterface<Shape> {};

// Saved through Save As, closed and opened into a new window: every value comes back, the opened
// window computes the same labels, and saving it again writes the same bytes.
TEST_P(RoundTrip, OpenedWindowEqualsTheSavedOne) {
  const Shape shape = GetParam();
  TChiForm &saved = world.NewWindowOf(shape.kind);
  Fill(saved, shape.type);
  const QString path = DataFile("trip.RQF");
  world.dialogs.ScriptFile(path);
  main().FileSaveAs(saved);
  ASSERT_FALSE(saved.IsModified());
  const QByteArray bytes = Bytes(path);
  EXPECT_EQ(bytes.count('\n'), shape.lines);
  const int tag = saved.Tag();
  const std::map<QString, QString> expected = Snapshot(saved);
  CloseWindow(saved);

  ASSERT_TRUE(main().OpenProjectFile(path));
  ASSERT_EQ(ChildCount(), 1);
  TChiForm &opened = Active();
  EXPECT_EQ(opened.Tag(), tag);
  const std::map<QString, QString> actual = Snapshot(opened);
  ASSERT_EQ(actual.size(), expected.size());
  for (const auto &[name, value] : expected)
    EXPECT_EQ(actual.at(name).toStdString(), value.toStdString()) << name.toStdString();
  EXPECT_EQ(opened.windowTitle(), "trip.RQF");
  EXPECT_EQ(opened.ProjectFile(), path);
  EXPECT_EQ(opened.PromptName, path);
  EXPECT_FALSE(opened.IsModified());
  EXPECT_FALSE(main().FileSaveItem->isEnabled());
  EXPECT_EQ(opened.CppWeb->Location(), opened.ReportFile);

  ASSERT_TRUE(opened.SaveProject(DataFile("again.RQF")));
  EXPECT_EQ(Bytes(DataFile("again.RQF")), bytes);
}

INSTANTIATE_TEST_SUITE_P(KindsAndTypes, RoundTrip,
                         testing::Values(Shape{analysis::AnalysisWindow::Operational, 0, 27},
                                         Shape{analysis::AnalysisWindow::Operational, 1, 35},
                                         Shape{analysis::AnalysisWindow::Operational, 2, 57},
                                         Shape{analysis::AnalysisWindow::PlanningDesign, 0, 30},
                                         Shape{analysis::AnalysisWindow::PlanningDesign, 1, 38},
                                         Shape{analysis::AnalysisWindow::PlanningDesign, 2, 60}),
                         [](const auto &info) {
                           return std::string(info.param.kind ==
                                                      analysis::AnalysisWindow::Operational
                                                  ? "TChiForm"
                                                  : "TChiForm1") +
                                  "_type" + std::to_string(info.param.type);
                         });

// Texts that are no number, committed with Enter or left in the focused edit at Save As, are put
// back before the record is written: in both editions the file opens again with the values the
// window showed.
class NonNumberBeforeSave : public ProjectFiles, public testing::WithParamInterface<bool> {
protected:
  NonNumberBeforeSave() : ProjectFiles(GetParam()) {}

  void TypeInto(QLineEdit *edit, const char *text) {
    edit->setFocus(Qt::MouseFocusReason);
    edit->selectAll();
    QTest::keyClicks(edit, QString::fromUtf8(text));
  }
  int ErrorBoxes() {
    int count = 0;
    for (const ScriptedDialogs::Event &box : world.dialogs.Boxes())
      count += box.icon == platform::Icon::Error;
    return count;
  }
};

TEST_P(NonNumberBeforeSave, TheRecordOpensWithTheValuesShown) {
  for (analysis::AnalysisWindow kind :
       {analysis::AnalysisWindow::Operational, analysis::AnalysisWindow::PlanningDesign}) {
    TChiForm &w = world.NewWindowOf(kind);
    Fill(w, 1);
    std::vector<std::pair<QLineEdit *, const char *>> typed = {{w.edt_width, "2..5"},
                                                               {w.edt_grad, "abc"}};
    if (w.edt_D)
      typed.emplace_back(w.edt_D, "3,5");
    world.dialogs.Clear();
    for (const auto &[edit, text] : typed) {
      TypeInto(edit, text);
      QTest::keyClick(edit, Qt::Key_Return);
    }
    EXPECT_EQ(ErrorBoxes(), static_cast<int>(typed.size()));
    // An accepted grade recomputes the labels with the texts put back.
    TypeInto(w.edt_grad, "1");
    QTest::keyClick(w.edt_grad, Qt::Key_Return);
    TypeInto(w.edt_width, "1e");
    const QString path = DataFile(QString("non-number%1.RQF").arg(w.Tag()));
    world.dialogs.ScriptFile(path);
    main().FileSaveAs(w);
    EXPECT_EQ(ErrorBoxes(), static_cast<int>(typed.size()) + 1) << "the focused text is checked";
    ASSERT_FALSE(w.IsModified());
    EXPECT_EQ(w.edt_width->text(), "2.50");
    EXPECT_EQ(w.UD_width->Position(), 25);
    EXPECT_EQ(w.edt_grad->text(), "1");
    if (w.edt_D) {
      EXPECT_EQ(w.edt_D->text(), "0.5");
    }
    const std::map<QString, QString> expected = Snapshot(w);
    CloseWindow(w);

    const int windows = ChildCount();
    ASSERT_TRUE(main().OpenProjectFile(path));
    ASSERT_EQ(ChildCount(), windows + 1);
    TChiForm &opened = Active();
    const std::map<QString, QString> actual = Snapshot(opened);
    ASSERT_EQ(actual.size(), expected.size());
    for (const auto &[name, value] : expected)
      EXPECT_EQ(actual.at(name).toStdString(), value.toStdString()) << name.toStdString();
  }
}

INSTANTIATE_TEST_SUITE_P(Editions, NonNumberBeforeSave, testing::Values(false, true),
                         [](const auto &info) { return info.param ? "English" : "Chinese"; });

// A window the user has not touched: a new one of the kind, the analysis type chosen, or the
// shipped planning sample as it opens.
struct Untouched {
  const char *name;
  int kind;
  int type;
  const char *file = nullptr;
};

void PrintTo(const Untouched &c, std::ostream *os) { *os << c.name; }

const Untouched kUntouched[] = {
    {"TChiForm_type0", 0, 0},  {"TChiForm_type1", 0, 1},
    {"TChiForm_type2", 0, 2},  {"TChiForm1_type0", 1, 0},
    {"TChiForm1_type1", 1, 1}, {"TChiForm1_type2", 1, 2},
    {"TChiForm2_new", 2, 0},   {"TChiForm2_sample", 2, 0, DATA_DIR "/PlanningSample.RQF"},
};

class UntouchedRoundTrip : public ProjectFiles,
                           public testing::WithParamInterface<std::tuple<bool, Untouched>> {
protected:
  UntouchedRoundTrip() : ProjectFiles(std::get<0>(GetParam())) {}
  void SetUp() override {
    Write(world.StartFolder() + "/RQFsf.ini", QByteArray::fromStdString(FixtureSfFile()));
    ProjectFiles::SetUp();
  }

  ProjectWindow &Make(const Untouched &c) {
    if (c.file) {
      EXPECT_TRUE(main().OpenProjectFile(c.file));
      return *dynamic_cast<ProjectWindow *>(main().ActiveChild());
    }
    if (c.kind == 2)
      return world.NewPlanningWindow();
    TChiForm &w = world.NewWindowOf(c.kind == 0 ? analysis::AnalysisWindow::Operational
                                                : analysis::AnalysisWindow::PlanningDesign);
    w.radgro_analysis->SetItemIndex(c.type);
    return w;
  }

  // What the window shows: its controls and its report page.
  std::map<QString, QString> Shown(const ProjectWindow &w) {
    std::map<QString, QString> values = w.Tag() == 2 ? Snapshot(static_cast<const TChiForm2 &>(w))
                                                     : Snapshot(static_cast<const TChiForm &>(w));
    values["report"] = QString::fromUtf8(Bytes(w.ReportFile));
    return values;
  }
};

// Saved untouched, closed and opened again, the window shows what it showed: its inputs, cycles,
// capacity and report; and saving it writes the same bytes.
TEST_P(UntouchedRoundTrip, OpensAsItWasSavedAndSavesTheSameBytes) {
  const Untouched &c = std::get<1>(GetParam());
  ProjectWindow &saved = Make(c);
  std::map<QString, QString> expected = Shown(saved);
  // A new planning window's D up-down stands at 50 under "0.55" until the first change; the
  // record keeps no positions, and an opened window's up-downs follow their texts.
  if (c.kind == 2 && !c.file)
    expected.at("UD_D") = "55";
  if (c.kind != 2) {
    EXPECT_NE(expected.at("lab_cu1"), "") << "a capacity to keep";
  }
  const QString path = DataFile("untouched.RQF");
  world.dialogs.ScriptFile(path);
  main().FileSaveAs(saved);
  const QByteArray bytes = Bytes(path);
  ASSERT_FALSE(bytes.isEmpty());
  CloseWindow(saved);

  world.dialogs.Clear();
  world.dialogs.ScriptFile(path);
  ASSERT_TRUE(main().FileOpen());
  ASSERT_EQ(ChildCount(), 1);
  auto &opened = *dynamic_cast<ProjectWindow *>(main().ActiveChild());
  EXPECT_TRUE(world.dialogs.Boxes().empty());
  const std::map<QString, QString> actual = Shown(opened);
  ASSERT_EQ(actual.size(), expected.size());
  for (const auto &[name, value] : expected)
    EXPECT_EQ(actual.at(name).toStdString(), value.toStdString()) << name.toStdString();

  ASSERT_TRUE(opened.SaveProject(DataFile("again.RQF")));
  EXPECT_EQ(Bytes(DataFile("again.RQF")).toStdString(), bytes.toStdString());
}

INSTANTIATE_TEST_SUITE_P(EditionsKindsAndTypes, UntouchedRoundTrip,
                         testing::Combine(testing::Bool(), testing::ValuesIn(kUntouched)),
                         [](const auto &info) {
                           return std::string(std::get<0>(info.param) ? "English_" : "Chinese_") +
                                  std::get<1>(info.param).name;
                         });

// Save on a new window goes to Save As: the notice, then the data folder + caption + ".RQF".
// Cancel keeps the window changed; confirming saves, captions and lists the full path.
TEST_F(ProjectFiles, SaveOnANewWindowAsksWhereAndCancelKeepsItChanged) {
  TChiForm &w = world.NewWindow();
  QTest::keyClicks(w.edt_anaman, "x");
  const QString caption = w.windowTitle();
  world.dialogs.Clear();
  main().FileSaveItem->trigger();
  const auto &events = world.dialogs.Events();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].kind, ScriptedDialogs::Event::Box);
  EXPECT_EQ(events[0].text,
            QString::fromUtf8("注意：檔案必須存放程式根目錄下，才能正常執行KOMB模擬程式！\n") +
                world.UserDataFolder() + "/QARN/");
  EXPECT_EQ(events[1].kind, ScriptedDialogs::Event::SaveFile);
  EXPECT_EQ(events[1].text, DataFile(caption + ".RQF"));
  EXPECT_TRUE(w.IsModified());
  EXPECT_TRUE(main().FileSaveItem->isEnabled());
  EXPECT_TRUE(w.ProjectFile().isEmpty());

  const QString path = DataFile("kept.RQF");
  world.dialogs.ScriptFile(path);
  main().FileSaveItem->trigger();
  EXPECT_FALSE(w.IsModified());
  EXPECT_FALSE(main().FileSaveItem->isEnabled());
  EXPECT_EQ(w.windowTitle(), path);
  EXPECT_EQ(w.PromptName, path);
  EXPECT_FALSE(w.edt_anaman->isModified());
  EXPECT_EQ(main().History().Entries(), QStringList{path});

  // Saved once, Save writes to the same file without a dialog, and Save As proposes it.
  world.dialogs.Clear();
  w.edt_compan->setText("agency");
  main().FileSave(w);
  EXPECT_TRUE(world.dialogs.Events().empty());
  EXPECT_TRUE(Bytes(path).contains("agency"));
  main().FileSaveAs(w);
  EXPECT_EQ(world.dialogs.Events().back().text, path);
}

// A file that cannot be written, in a read-only folder or because a folder has its name (which
// not even the superuser can write): the box names the file, the window stays changed and keeps
// its project file, and the history does not list it.
TEST_F(ProjectFiles, AFailedSaveSaysSoAndKeepsTheWindowChanged) {
  const QString locked = world.UserDataFolder() + "/locked";
  ASSERT_TRUE(QDir().mkpath(locked));
  QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
  const bool lockedHolds = !QFile(locked + "/probe").open(QIODevice::WriteOnly);
  ASSERT_TRUE(QDir().mkpath(DataFile("taken.RQF")));
  for (const QString &path : {locked + "/plan.RQF", DataFile("taken.RQF")}) {
    if (path.startsWith(locked) && !lockedHolds)
      continue; // the superuser writes into read-only folders
    TChiForm &w = world.NewWindow();
    QTest::keyClicks(w.edt_anaman, "x");
    world.dialogs.Clear();
    world.dialogs.ScriptFile(path);
    main().FileSaveAs(w);
    const auto boxes = world.dialogs.Boxes();
    ASSERT_EQ(boxes.size(), 2u) << path.toStdString();
    EXPECT_TRUE(boxes[1].text.contains(path));
    EXPECT_EQ(boxes[1].icon, platform::Icon::Error);
    EXPECT_TRUE(w.IsModified());
    EXPECT_TRUE(main().FileSaveItem->isEnabled());
    EXPECT_TRUE(w.ProjectFile().isEmpty());
    EXPECT_TRUE(main().History().Entries().isEmpty());
  }
}

// Save As writes a name that Open and the history take: ".RQF" follows whatever was typed unless
// the name ends so, and only project files are offered. A file of the name so made is replaced
// only when the user says so.
TEST_F(ProjectFiles, SaveAsWritesANameOpenTakes) {
  const struct {
    const char *typed;
    const char *saved;
  } cases[] = {
      {"plan.txt", "plan.txt.RQF"},
      {"plan.rqf", "plan.rqf.RQF"},
      {"plan", "plan.RQF"},
      {"kept.RQF", "kept.RQF"},
  };
  for (const auto &c : cases) {
    TChiForm &w = world.NewWindow();
    w.edt_anaman->setText(c.typed);
    w.MarkModified();
    world.dialogs.Clear();
    world.dialogs.ScriptFile(DataFile(c.typed));
    main().FileSaveAs(w);
    const QString saved = DataFile(c.saved);
    EXPECT_EQ(world.dialogs.Events().back().caption, "Motorcycle Lane Files (*.RQF)");
    EXPECT_EQ(world.dialogs.Boxes().size(), 1u) << "the notice only: " << c.typed;
    EXPECT_TRUE(QFile::exists(saved)) << c.typed;
    EXPECT_EQ(QFile::exists(DataFile(c.typed)), saved == DataFile(c.typed)) << c.typed;
    EXPECT_EQ(w.ProjectFile(), saved);
    EXPECT_FALSE(w.IsModified());
    ASSERT_TRUE(main().History().Entries().contains(saved)) << c.typed;
    CloseWindow(w);
    main().File_history[main().History().Entries().indexOf(saved)]->trigger();
    auto &opened = *static_cast<TChiForm *>(main().Children().last()->widget());
    EXPECT_EQ(opened.windowTitle(), c.saved);
    EXPECT_EQ(opened.edt_anaman->text(), c.typed);
    CloseWindow(opened);
  }

  // "plan.txt" again: the dialog asked about plan.txt, so the program asks about plan.txt.RQF.
  const QByteArray before = Bytes(DataFile("plan.txt.RQF"));
  for (Answer answer : {Answer::No, Answer::Yes}) {
    TChiForm &w = world.NewWindow();
    w.edt_anaman->setText("other");
    w.MarkModified();
    world.dialogs.Clear();
    world.dialogs.Script(Answer::Ok);
    world.dialogs.Script(answer);
    world.dialogs.ScriptFile(DataFile("plan.txt"));
    main().FileSaveAs(w);
    const auto boxes = world.dialogs.Boxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_TRUE(boxes[1].text.contains(DataFile("plan.txt.RQF")));
    EXPECT_EQ(boxes[1].buttons, platform::Buttons::YesNo);
    EXPECT_EQ(Bytes(DataFile("plan.txt.RQF")) == before, answer == Answer::No);
    EXPECT_EQ(w.IsModified(), answer == Answer::No);
  }
}

// The close prompt's Yes saves; a save that does not happen keeps the window open.
TEST_F(ProjectFiles, CloseSavesOnYes) {
  TChiForm &w = world.NewWindow();
  QTest::keyClicks(w.edt_anaman, "x");
  const QString path = DataFile("closing.RQF");
  world.dialogs.Script(platform::Answer::Yes);
  world.dialogs.ScriptFile(path);
  EXPECT_TRUE(DesktopWorld::Close(w));
  EXPECT_TRUE(QFile::exists(path));
  EXPECT_EQ(main().History().Entries(), QStringList{path});
}

// Open takes ".RQF" exactly; the path enters the history once, and only when a window was made.
// Opened again, the file makes no second window.
TEST_F(ProjectFiles, OpenChecksTheExtensionAndListsWhatItOpened) {
  TChiForm &w = world.NewWindow();
  const QString path = DataFile("plan.RQF");
  ASSERT_TRUE(w.SaveProject(path));
  ASSERT_TRUE(QFile::copy(path, DataFile("plan.rqf")));
  Write(DataFile("bad.RQF"), "0\nx\n");
  world.dialogs.Clear();

  world.dialogs.ScriptFile(DataFile("plan.rqf"));
  EXPECT_FALSE(main().FileOpen());
  ASSERT_EQ(world.dialogs.Boxes().size(), 1u);
  EXPECT_EQ(world.dialogs.Boxes()[0].text, QString::fromUtf8("檔案格式錯誤，無法開啟"));
  EXPECT_EQ(ChildCount(), 1);

  world.dialogs.ScriptFile(DataFile("bad.RQF"));
  EXPECT_TRUE(main().FileOpen());
  EXPECT_EQ(ChildCount(), 1);
  EXPECT_TRUE(main().History().Entries().isEmpty());

  world.dialogs.Clear();
  for (int i = 0; i < 2; ++i) {
    world.dialogs.ScriptFile(path);
    EXPECT_TRUE(main().FileOpen());
  }
  EXPECT_EQ(ChildCount(), 2);
  EXPECT_EQ(main().History().Entries(), QStringList{path});
  EXPECT_TRUE(main().OpenFromFile);
  EXPECT_EQ(world.dialogs.Events().front().kind, ScriptedDialogs::Event::OpenFile);
  EXPECT_TRUE(world.dialogs.Boxes().empty());

  world.dialogs.Clear();
  EXPECT_FALSE(main().FileOpen()) << "cancelled";
  EXPECT_EQ(ChildCount(), 2);
}

// A record the reader refuses makes no window, shows its box and changes nothing else.
TEST_F(ProjectFiles, ABadRecordMakesNoWindow) {
  TChiForm &w = world.NewWindow();
  const QString good = DataFile("good.RQF");
  ASSERT_TRUE(w.SaveProject(good));
  const QList<QByteArray> lines = Bytes(good).split('\n');
  auto with = [&](int line, const QByteArray &value) {
    QList<QByteArray> changed = lines;
    changed[line - 1] = value;
    return changed.join('\n');
  };
  // The box names the line and the value found there (none where the record ends early).
  const struct {
    const char *name;
    QByteArray bytes;
    const char *where;
  } cases[] = {
      {"truncated", lines.mid(0, 20).join('\n'), "第21行：「」"},
      {"letter in a number", with(13, "2.5x"), "第13行：「2.5x」"},
      {"item index out of range", with(14, "7"), "第14行：「7」"},
      {"unknown kind", with(1, "3"), "第1行：「3」"},
      {"empty", "", "第1行：「」"},
  };
  const QString before = main().LastFileName;
  for (const auto &c : cases) {
    Write(DataFile("case.RQF"), c.bytes);
    world.dialogs.Clear();
    EXPECT_FALSE(main().OpenProjectFile(DataFile("case.RQF"))) << c.name;
    EXPECT_EQ(ChildCount(), 1) << c.name;
    ASSERT_EQ(world.dialogs.Boxes().size(), 1u) << c.name;
    EXPECT_EQ(world.dialogs.Boxes()[0].text,
              QString::fromUtf8("檔案格式錯誤，無法開啟\n") + QString::fromUtf8(c.where))
        << c.name;
    EXPECT_EQ(world.dialogs.Events()[0].sound, platform::Sound::Error);
    EXPECT_EQ(main().LastFileName, before) << c.name;
  }
  world.dialogs.Clear();
  EXPECT_FALSE(main().OpenProjectFile(DataFile("missing.RQF")));
  ASSERT_EQ(world.dialogs.Boxes().size(), 1u);
  EXPECT_EQ(world.dialogs.Boxes()[0].text, QString::fromUtf8("檔案不存在，無法開啟"));
  EXPECT_EQ(ChildCount(), 1);
}

// Projects written by older systems: Big5 with CR LF line ends.
TEST_F(ProjectFiles, OpensBig5RecordsWithChineseTexts) {
  ASSERT_TRUE(QFile::copy(FIXTURES_DIR "/operational_big5.RQF", DataFile("old.RQF")));
  ASSERT_TRUE(main().OpenProjectFile(DataFile("old.RQF")));
  TChiForm &w = Active();
  EXPECT_EQ(w.panel_title->text(), QString::fromUtf8("機車專用道運轉分析"));
  EXPECT_EQ(w.edt_anaman->text(), QString::fromUtf8("王大明"));
  EXPECT_EQ(w.edt_junction->text(), QString::fromUtf8("中山路"));
  EXPECT_EQ(w.edt_compan->text(), "");
  EXPECT_EQ(w.DateTimePicker->date(), QDate(2008, 1, 5));
  EXPECT_EQ(w.UD_width->Position(), 25);
}

// A date the reader cannot take gives today's date; the record still opens.
TEST_F(ProjectFiles, AnUnreadableDateGivesToday) {
  TChiForm &w = world.NewWindow();
  w.DateTimePicker->setDate(QDate(2001, 2, 3));
  ASSERT_TRUE(w.SaveProject(DataFile("dated.RQF")));
  QList<QByteArray> lines = Bytes(DataFile("dated.RQF")).split('\n');
  EXPECT_EQ(lines[4], "2001/2/3");
  lines[4] = "3.2.2001";
  Write(DataFile("dated.RQF"), lines.join('\n'));
  ASSERT_TRUE(main().OpenProjectFile(DataFile("dated.RQF")));
  EXPECT_EQ(Active().DateTimePicker->date(), QDate::currentDate());
}

// An input emptied and saved before its check ran still gives its line: the check runs first.
TEST_F(ProjectFiles, SaveCommitsTheFocusedInput) {
  TChiForm &w = world.NewWindow();
  w.radgro_analysis->SetItemIndex(1);
  w.edt_length->setFocus();
  w.edt_length->selectAll();
  QTest::keyClick(w.edt_length, Qt::Key_Delete);
  ASSERT_TRUE(w.edt_length->text().isEmpty());
  world.dialogs.Clear();
  ASSERT_TRUE(w.SaveProject(DataFile("focused.RQF")));
  EXPECT_FALSE(w.edt_length->text().isEmpty());
  EXPECT_EQ(Bytes(DataFile("focused.RQF")).count('\n'), 35);
  EXPECT_TRUE(main().OpenProjectFile(DataFile("focused.RQF")));
}

// With no child, or a child that is no analysis window, the file and edit commands do nothing.
TEST_F(ProjectFiles, CommandsWithoutAnAnalysisWindowDoNothing) {
  auto everyCommand = [&] {
    for (QAction *item :
         {main().FileSaveItem, main().FileSaveAsItem, main().FileClose, main().FilePrintItem,
          main().FilePreview, main().FileOutItem, main().EditUndoItem, main().EditCutItem,
          main().EditCopyItem, main().EditPasteItem})
      item->trigger();
  };
  everyCommand();
  EXPECT_TRUE(world.dialogs.Events().empty());
  auto *other = new QWidget;
  main().AddChild(other);
  main().ClientArea->setActiveSubWindow(main().Children().last());
  world.dialogs.Clear();
  for (QAction *item : {main().FileSaveItem, main().FileSaveAsItem, main().FilePrintItem,
                        main().FilePreview, main().FileOutItem, main().EditUndoItem,
                        main().EditCutItem, main().EditCopyItem, main().EditPasteItem})
    item->trigger();
  EXPECT_TRUE(world.dialogs.Events().empty());
  EXPECT_EQ(ChildCount(), 1);
}

// Print, preview and export act on the active window's report.
TEST_F(ProjectFiles, PrintPreviewAndExportUseTheActiveReport) {
  TChiForm &w = world.NewWindow();
  auto *view = static_cast<platform::RecordingReportView *>(w.CppWeb);
  world.dialogs.Clear();
  main().FilePrint();
  EXPECT_EQ(view->PrintCount(), 0) << "print dialog cancelled";
  world.dialogs.ScriptPrint();
  main().FilePrint();
  EXPECT_EQ(view->PrintCount(), 1);
  main().FilePreviewClick();
  EXPECT_EQ(view->PrintCount(), 2);
  EXPECT_EQ(world.dialogs.Events().back().kind, ScriptedDialogs::Event::Preview);

  const QString page = DataFile("report.htm");
  world.dialogs.ScriptFile(page);
  main().FileOutItemClick();
  EXPECT_EQ(Bytes(page), Bytes(w.ReportFile));
  world.dialogs.ScriptFile(world.UserDataFolder() + "/no/such/folder/report.htm");
  world.dialogs.Clear();
  world.dialogs.ScriptFile(world.UserDataFolder() + "/no/such/folder/report.htm");
  main().FileOutItemClick();
  ASSERT_EQ(world.dialogs.Boxes().size(), 1u);
  EXPECT_TRUE(world.dialogs.Boxes()[0].text.contains("/no/such/folder/report.htm"));
}

// An export writes a whole new file in place of the old one, or leaves the old one and says so:
// when the page went before it was copied, or the PDF could not be made. No temporary file stays.
TEST_F(ProjectFiles, AFailedExportKeepsTheFileThatWasThere) {
  TChiForm &w = world.NewWindow();
  auto *view = static_cast<platform::RecordingReportView *>(w.CppWeb);
  const QString page = DataFile("report.htm"), pdf = DataFile("report.pdf");
  QStringList kept = QDir(DataFile(QString())).entryList(QDir::Files);
  const struct {
    const char *name;
    QString target;
    std::function<void()> spoil;
    QByteArray written; // empty: the export fails
  } cases[] = {
      {"page", page, [] {}, Bytes(w.ReportFile)},
      {"PDF", pdf, [] {}, "%PDF-1.4 recorded"},
      {"PDF failing", pdf, [&] { view->printsFail = true; }, {}},
      {"page gone", page, [&] { QFile::remove(w.ReportFile); }, {}},
  };
  for (const auto &c : cases) {
    Write(c.target, "old");
    c.spoil();
    world.dialogs.Clear();
    world.dialogs.ScriptFile(c.target);
    main().FileOutItemClick();
    EXPECT_EQ(Bytes(c.target), c.written.isEmpty() ? "old" : c.written) << c.name;
    const auto boxes = world.dialogs.Boxes();
    ASSERT_EQ(boxes.size(), c.written.isEmpty() ? 1u : 0u) << c.name;
    if (!boxes.empty()) {
      EXPECT_EQ(boxes[0].text, QString::fromUtf8("無法寫入檔案，報表未輸出：") + c.target);
      EXPECT_EQ(boxes[0].icon, platform::Icon::Error);
    }
  }
  kept << "report.htm"
       << "report.pdf";
  kept.sort();
  QStringList files = QDir(DataFile(QString())).entryList(QDir::Files);
  files.sort();
  EXPECT_EQ(files, kept);
}

// A print job waits in a local event loop with the busy cursor showing; print, preview and export
// asked for meanwhile are ignored, and the commands answer again once it is done.
TEST_F(ProjectFiles, ReportCommandsWaitForTheJobUnderWay) {
  TChiForm &w = world.NewWindow();
  auto *view = static_cast<platform::RecordingReportView *>(w.CppWeb);
  view->holdPrints = true;
  QTimer finisher;
  QObject::connect(&finisher, &QTimer::timeout, view, &platform::RecordingReportView::FinishPrint);
  world.dialogs.Clear();
  bool busy = false;
  QTimer::singleShot(0, [&] {
    busy = QGuiApplication::overrideCursor() &&
           QGuiApplication::overrideCursor()->shape() == Qt::WaitCursor;
    finisher.start(20);
    world.dialogs.ScriptPrint();
    world.dialogs.ScriptFile(DataFile("meanwhile.htm"));
    main().FilePreviewClick();
    main().FilePrint();
    main().FileOutItemClick();
  });
  main().FilePreviewClick();
  finisher.stop();
  EXPECT_TRUE(busy);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_EQ(view->PrintCount(), 1);
  EXPECT_EQ(world.dialogs.Events().size(), 1u) << "the one preview";
  EXPECT_FALSE(QFile::exists(DataFile("meanwhile.htm")));

  view->holdPrints = false;
  main().FilePreviewClick();
  EXPECT_EQ(view->PrintCount(), 2);
}

// Undo, Cut, Copy and Paste act on the project-description edits of the active window.
TEST_F(ProjectFiles, EditCommandsActOnTheFocusedProjectEdit) {
  TChiForm &w = world.NewWindow();
  main().activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&main()));
  w.edt_compan->setFocus();
  QTest::keyClicks(w.edt_compan, "agency");
  w.edt_compan->selectAll();
  main().EditCut();
  EXPECT_EQ(w.edt_compan->text(), "");
  main().EditPaste();
  main().EditPaste();
  EXPECT_EQ(w.edt_compan->text(), "agencyagency");
  EXPECT_FALSE(main().EditCutItem->isEnabled());
  QTest::keyClicks(w.edt_anaman, "name");
  main().EditUndo();
  EXPECT_FALSE(main().EditUndoItem->isEnabled());
  EXPECT_EQ(w.edt_compan->text(), "agency");
}

// After Undo the report shows the texts as they are again, in both analysis kinds.
TEST_F(ProjectFiles, UndoRewritesTheReport) {
  for (int kind : {0, 1}) {
    TChiForm &w = kind == 0 ? world.NewWindow() : world.NewPlanningDesignWindow();
    w.edt_junction->setFocus();
    QTest::keyClicks(w.edt_junction, "Harbour");
    QTest::keyClick(w.edt_junction, Qt::Key_Return);
    ASSERT_TRUE(Bytes(w.ReportFile).contains("Harbour"));
    main().EditUndo();
    EXPECT_EQ(w.edt_junction->text(), "");
    EXPECT_FALSE(Bytes(w.ReportFile).contains("Harbour")) << "kind " << kind;
  }
}

} // namespace
