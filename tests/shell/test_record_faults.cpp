// Records edited by hand or received from others, opened as File > Open opens them: a record
// opens only with values the inputs of its window take when typed, the refusal names the line
// and the value, and what an opened window shows is what it saves. A table of known faults, and
// a seeded fuzz over saved records of every kind and analysis type.
#include "../planning/sf_table_fixture.h"
#include "analysis/numbers.h"
#include "analysis/project_record.h"
#include "desktop_world.h"
#include "planning/planning_inputs.h"
#include "platform/radio_group.h"

#include <QCoreApplication>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

using analysis::InputRule;
using analysis::Intersection;
using analysis::TimeRow;

namespace {

QByteArray WithLine(const QByteArray &record, int line, const QByteArray &value) {
  QList<QByteArray> lines = record.split('\n');
  lines[line - 1] = value;
  return lines.join('\n');
}

bool Taken(analysis::Verdict verdict) {
  return verdict == analysis::Verdict::Accepted || verdict == analysis::Verdict::Ask;
}

// The grids a record of the analysis type holds, with their phase counts.
std::vector<std::pair<Intersection, int>> GridsOf(int analysisType) {
  if (analysisType == 1)
    return {{Intersection::Own, 2}};
  if (analysisType == 2)
    return {{Intersection::Upstream, 4}, {Intersection::Downstream, 4}};
  return {};
}

class RecordFiles : public testing::Test {
protected:
  explicit RecordFiles(bool english = false) : world(TestEdition(english)) {}
  void SetUp() override {
    QDir().mkpath(DataFile(QString()));
    QFile table(world.StartFolder() + "/RQFsf.ini");
    table.open(QIODevice::WriteOnly);
    table.write(QByteArray::fromStdString(FixtureSfFile()));
    table.close();
    world.Start();
  }
  TMainForm &main() { return world.main(); }
  QString DataFile(const QString &name) { return world.UserDataFolder() + "/QARN/" + name; }
  analysis::RecordRules Rules() const {
    return {world.edition.inputRules, world.edition.q60FromDailyTraffic,
            planning::PlanningInputRules()};
  }

  // The record a new window of the kind saves, in the analysis type.
  QByteArray Saved(int kind, int analysisType) {
    AnalysisWindow *w = nullptr;
    if (kind == 2) {
      w = &world.NewPlanningWindow();
    } else {
      TChiForm &form = world.NewWindowOf(kind == 0 ? analysis::AnalysisWindow::Operational
                                                   : analysis::AnalysisWindow::PlanningDesign);
      form.radgro_analysis->SetItemIndex(analysisType);
      w = &form;
    }
    const QString path = DataFile("base.RQF");
    EXPECT_TRUE(w->SaveProject(path));
    CloseAll();
    return Bytes(path);
  }

  // Opens the bytes as File > Open does; the window made, or nullptr.
  AnalysisWindow *Open(const QByteArray &bytes) {
    const QString path = DataFile("opened.RQF");
    Write(path, bytes);
    const qsizetype before = main().Children().size();
    world.dialogs.Clear();
    world.dialogs.ScriptFile(path);
    main().FileOpen();
    if (main().Children().size() == before)
      return nullptr;
    return dynamic_cast<AnalysisWindow *>(main().ActiveChild());
  }

  QString OnlyBox() {
    const auto boxes = world.dialogs.Boxes();
    return boxes.size() == 1 ? boxes[0].text : QString("%1 boxes").arg(boxes.size());
  }

  void CloseAll() {
    for (QMdiSubWindow *child : main().Children())
      child->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  // The first input of an opened window that its own rule refuses, the first cycle that its grid
  // does not give, or the first difference of its save read back (against the record it
  // was opened with, when given); empty when the window is sound.
  std::string Unsound(AnalysisWindow &w, bool reopen = true,
                      const std::optional<analysis::ProjectRecord> &opened = std::nullopt) {
    const bool planning = w.Tag() == 2;
    auto *form = dynamic_cast<TChiForm *>(&w);
    auto &widget = *dynamic_cast<QWidget *>(&w);
    const std::span<const InputRule> rules =
        planning
            ? planning::PlanningInputRules()
            : world.edition.inputRules(w.Tag() == 0 ? analysis::AnalysisWindow::Operational
                                                    : analysis::AnalysisWindow::PlanningDesign);
    for (const InputRule &rule : rules) {
      if (rule.kind == analysis::CommitKind::ReadOnly)
        continue;
      const std::string text = widget.findChild<QLineEdit *>(rule.edit)->text().toStdString();
      const bool derivedQ60 = w.Tag() == 1 && std::string_view(rule.edit) == "edt_Q60" &&
                              world.edition
                                      .q60FromDailyTraffic(form->edt_ADT->text().toStdString(),
                                                           form->edt_K->text().toStdString(),
                                                           form->edt_D->text().toStdString())
                                      .text == text;
      if (!Taken(analysis::CommitInput(rule, text, true).verdict) && !derivedQ60)
        return std::string(rule.edit) + " shows \"" + text + "\"";
    }
    if (form) {
      const analysis::SignalTimingTexts timing = form->TimingTexts();
      const std::map<Intersection, std::pair<QLineEdit *, QLineEdit *>> edits = {
          {Intersection::Own, {form->edt_phaseN, form->edt_cycle}},
          {Intersection::Upstream, {form->edt_upphaseN, form->edt_upcycle}},
          {Intersection::Downstream, {form->edt_downphaseN, form->edt_downcycle}}};
      // A time passes its check or is the new grid's "0".
      for (auto [at, phases] : GridsOf(form->radgro_analysis->ItemIndex())) {
        for (int phase = 0; phase < phases; ++phase)
          for (TimeRow row : analysis::kTimeRows)
            if (timing[at][phase][row] != "0" &&
                !analysis::CheckTimeEntry(row, timing[at][phase][row]).accepted())
              return analysis::phaseTimeLabel(at, row, phase) + " shows " + timing[at][phase][row];
        // The cycle is the sum of the grid, or over a grid without entered times the whole
        // seconds it was saved with (those shown when the record is not given).
        const auto [count, cycle] = edits.at(at);
        const std::string shown = cycle->text().toStdString();
        const bool untimed = std::all_of(
            timing[at].begin(), timing[at].end(), [](const analysis::PhaseTimeTexts &times) {
              return times.green == "0" && times.amber == "0" && times.red == "0";
            });
        const std::optional<int> saved =
            analysis::parseWholeNumber(opened ? SavedCycle(*opened, at) : shown);
        const std::string expected =
            untimed && saved && *saved >= 0
                ? std::to_string(*saved)
                : analysis::CycleAfterEntry(timing, at, count->text().toStdString()).text();
        if (shown != expected)
          return "cycle " + shown + " where " + expected + " belongs";
      }
    }
    return Resaved(w, reopen, opened);
  }

  // What differs when the window's save is read back: the reader must take it, with the inputs
  // the window was opened with (the date too, unless the record had none); with `reopen`, the
  // save is also opened through the frame and saved again, which must give the same bytes.
  std::string Resaved(AnalysisWindow &w, bool reopen,
                      const std::optional<analysis::ProjectRecord> &opened = std::nullopt) {
    const QString first = DataFile("first.RQF"), second = DataFile("second.RQF");
    if (!w.SaveProject(first))
      return "not saved";
    const analysis::RecordReading saved =
        analysis::parseProjectRecord(Bytes(first).toStdString(), Rules());
    if (!saved.record)
      return "its save is refused at line " + std::to_string(saved.fault->line) + ": " +
             saved.fault->value;
    analysis::ProjectRecord shown = Inputs(*saved.record);
    if (opened && !opened->AnalysisDate)
      shown.AnalysisDate.reset();
    if (opened && shown != Inputs(*opened))
      return "it saves other values than it was opened with:\n" + Bytes(first).toStdString();
    if (!reopen)
      return {};
    world.dialogs.Clear();
    if (!main().OpenProjectFile(first))
      return "its save is refused: " + OnlyBox().toStdString();
    if (!world.dialogs.Boxes().empty())
      return "its save opens with a box: " + OnlyBox().toStdString();
    dynamic_cast<AnalysisWindow *>(main().ActiveChild())->SaveProject(second);
    if (Bytes(first) != Bytes(second))
      return "a save reopened saves other bytes:\n" + Bytes(first).toStdString() + "----\n" +
             Bytes(second).toStdString();
    return {};
  }

  static const std::string &SavedCycle(const analysis::ProjectRecord &r, Intersection at) {
    return at == Intersection::Own        ? r.Cycle
           : at == Intersection::Upstream ? r.UpCycle
                                          : r.DownCycle;
  }

  // The record less what the window computes itself: its labels and cycles.
  static analysis::ProjectRecord Inputs(analysis::ProjectRecord r) {
    for (std::string *computed :
         {&r.LeftAdjust, &r.RightAdjust, &r.W90, &r.Capacity, &r.Q15, &r.OneWayWidth,
          &r.TwoWayWidth, &r.Cycle, &r.UpCycle, &r.DownCycle})
      computed->clear();
    return r;
  }

  DesktopWorld world;
};

struct Fault {
  const char *name;
  int kind, analysisType, line;
  const char *value;
  int column = 0; // the second value of a two-value line
  bool refused = true;
};

const Fault kFaults[] = {
    {"width -5", 0, 0, 13, "-5"},
    {"PHF -0.5", 2, 0, 14, "-0.5", 1},
    {"ADT -5", 1, 0, 22, "-5"},
    {"Q15 nan", 0, 0, 24, "nan", 0, false},
    {"cycle -2.5", 0, 1, 23, "-2.5", 0, false},
    {"3 phases", 0, 1, 22, "3"},
    {"green 2.5", 0, 1, 24, "2.5"},
    {"amber 30", 0, 1, 25, "30"},
    {"amber 1e-3", 0, 1, 25, "1e-3"},
    {"green 0120", 1, 1, 27, "0120"},
    {"Q60 12345", 0, 0, 22, "12345"},
    {"Q60 1.5e3", 0, 0, 22, "1.5e3"},
    {"width 1e-9999", 0, 0, 13, "1e-9999"},
    {"offset 500", 1, 2, 24, "500"},
    {"year 0999", 0, 0, 5, "0999/1/1", 0, false},
    {"year 1700", 1, 0, 5, "1700/1/1", 0, false},
};

class RecordFaults : public RecordFiles, public testing::WithParamInterface<bool> {
protected:
  RecordFaults() : RecordFiles(GetParam()) {}
  QString LineText(int line, const QString &value) {
    return GetParam() ? QString("Line %1: \"%2\"").arg(line).arg(value)
                      : QString::fromUtf8("第%1行：「%2」").arg(line).arg(value);
  }
};

// Each fault is refused with its line and value beneath the format error, and makes no window;
// or opens into a sound window.
TEST_P(RecordFaults, AreRefusedWithTheirLineOrOpenSound) {
  for (const Fault &f : kFaults) {
    SCOPED_TRACE(f.name);
    const QByteArray base = Saved(f.kind, f.analysisType);
    QList<QByteArray> values = base.split('\n')[f.line - 1].split(' ');
    values[f.column == 0 ? 0 : values.size() - 1] = f.value;
    AnalysisWindow *w = Open(WithLine(base, f.line, values.join(' ')));
    if (f.refused) {
      EXPECT_FALSE(w);
      EXPECT_EQ(OnlyBox(),
                QString::fromUtf8("檔案格式錯誤，無法開啟\n") + LineText(f.line, f.value));
      EXPECT_EQ(world.dialogs.Boxes()[0].sound, platform::Sound::Error);
    } else {
      ASSERT_TRUE(w);
      EXPECT_TRUE(world.dialogs.Boxes().empty()) << OnlyBox().toStdString();
      EXPECT_EQ(Unsound(*w), "");
    }
    CloseAll();
  }
}

// The window's own results, never the record's texts; a date the control cannot show is today.
TEST_P(RecordFaults, OpenedWindowsShowTheirOwnResultsAndTodayForAnEarlyDate) {
  QByteArray record = WithLine(Saved(0, 1), 23, "-2.5");
  record = WithLine(record, 5, "1700/1/1");
  for (int line : {16, 17, 18, 21})
    record = WithLine(record, line, "0x10");
  record = WithLine(record, 32, "nan");
  auto *w = dynamic_cast<TChiForm *>(Open(record));
  ASSERT_TRUE(w);
  EXPECT_NE(w->edt_cycle->text(), "-2.5");
  for (QLabel *label : {w->lab_L, w->lab_R, w->lab_W90, w->lab_cu1, w->lab_Q15})
    EXPECT_NE(label->text(), "0x10");
  EXPECT_NE(w->lab_Q15->text(), "nan");
  EXPECT_EQ(w->DateTimePicker->date(), QDate::currentDate());
  CloseAll();

  auto *untimed = dynamic_cast<TChiForm *>(Open(WithLine(Saved(0, 0), 24, "nan")));
  ASSERT_TRUE(untimed);
  EXPECT_EQ(untimed->lab_Q15->text(), "") << "type 0 computes no Q15";
}

// A value too long for its edit is refused, never cut; the box shows its start.
TEST_P(RecordFaults, ALongValueIsRefusedNotCut) {
  const QByteArray analyst(40000, 'x');
  EXPECT_FALSE(Open(WithLine(Saved(1, 0), 3, analyst)));
  EXPECT_EQ(OnlyBox(), QString::fromUtf8("檔案格式錯誤，無法開啟\n") +
                           LineText(3, QString(40, 'x') + QString::fromUtf8("…")));
  const QByteArray fits(analysis::kFreeTextMaxLength, 'y');
  auto *w = dynamic_cast<TChiForm *>(Open(WithLine(Saved(1, 0), 3, fits)));
  ASSERT_TRUE(w);
  EXPECT_EQ(w->edt_anaman->text().size(), analysis::kFreeTextMaxLength);
}

// A record cut short names the line after its last value.
TEST_P(RecordFaults, AMissingValueNamesTheLineAfterTheLast) {
  const QList<QByteArray> lines = Saved(2, 0).split('\n');
  EXPECT_FALSE(Open(lines.mid(0, 12).join('\n')));
  EXPECT_EQ(OnlyBox(), QString::fromUtf8("檔案格式錯誤，無法開啟\n") + LineText(13, ""));
}

INSTANTIATE_TEST_SUITE_P(Editions, RecordFaults, testing::Values(false, true),
                         [](const auto &info) { return info.param ? "English" : "Chinese"; });

// Changes a saved record as a hand edit or a damaged copy might: lines dropped, swapped or
// doubled, values replaced by other number forms, indexes and values out of range, long tokens,
// invalid UTF-8, blanks inside values, cuts, and CR LF line ends mixed in.
class RecordMutator {
public:
  explicit RecordMutator(std::uint32_t seed) : rng_(seed) {}

  QByteArray Mutate(const QByteArray &record) {
    QList<QByteArray> lines = record.split('\n');
    lines.removeLast(); // after the last line end
    const int changes = Pick(3) + 1;
    for (int i = 0; i < changes && !lines.isEmpty(); ++i)
      Change(lines);
    QByteArray out;
    const bool crlf = Pick(4) == 0;
    for (const QByteArray &line : lines)
      out += line + (crlf && Pick(2) ? "\r\n" : "\n");
    if (Pick(20) == 0)
      out.truncate(Pick(static_cast<int>(out.size()) + 1));
    return out;
  }

private:
  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
  template <class List> auto Any(const List &list) { return list[Pick(std::size(list))]; }

  void Change(QList<QByteArray> &lines) {
    static const char *const kNumbers[] = {
        "-5",        "-0.5",      "0",        "-0",         "1e-9999",    "1e9999",
        "1.5e3",     "0x10",      "nan",      "inf",        "+1",         ".5",
        "5.",        "00012",     "1,5",      "2.50",       "12345",      "3",
        "30",        "2.5",       "1e-3",     "???",        "0.001",      "1",
        "2",         "4",         "100",      "120",        "121",        "10",
        "9999",      "99999",     "280000",   "0.25",       "0.24",       "2e0",
        "1752/9/14", "1752/9/13", "0999/1/1", "9999/12/31", "2024-02-29", "99999999999999999999"};
    static const char *const kIndexes[] = {"-1", "3", "5", "99", "2147483648", "1.0", "0", "2"};
    const int line = Pick(static_cast<int>(lines.size()));
    QByteArray &value = lines[line];
    switch (Pick(10)) {
    case 0:
      lines.removeAt(line);
      break;
    case 1:
      lines.swapItemsAt(line, Pick(static_cast<int>(lines.size())));
      break;
    case 2:
      lines.insert(line, value);
      break;
    case 3:
    case 4:
      value = Replaced(value, kNumbers[Pick(std::size(kNumbers))]);
      break;
    case 5:
      value = Replaced(value, kIndexes[Pick(std::size(kIndexes))]);
      break;
    case 6:
      value = Replaced(value, QByteArray(Any(std::array{2, 5, 300, 40000}), Pick(2) ? '7' : 'x'));
      break;
    case 7:
      value.insert(Pick(static_cast<int>(value.size()) + 1),
                   Any(std::array<const char *, 3>{"\xff", "\xc3", "\xe6\x9c"}));
      break;
    case 8:
      value.insert(Pick(static_cast<int>(value.size()) + 1), Pick(2) ? " " : "\xe3\x80\x80");
      break;
    case 9:
      value = Replaced(value, "\xe3\x80\x80");
      break;
    }
  }

  // One value of the line replaced: of a two-value line, either one.
  QByteArray Replaced(const QByteArray &line, const QByteArray &with) {
    QList<QByteArray> values = line.split(' ');
    values[Pick(2) ? 0 : values.size() - 1] = with;
    return values.join(' ');
  }

  std::mt19937 rng_;
};

#ifdef DROVIK_SANITIZED
constexpr int kMutationsPerRecord = 120;
#else
constexpr int kMutationsPerRecord = 300;
#endif

// The kind and the analysis type of the saved record that is mutated.
class RecordFuzz : public RecordFiles, public testing::WithParamInterface<std::pair<int, int>> {};

// Every mutation is refused with the format error and no window, or opens without a box into a
// window whose inputs all pass their rules and whose save reopens to the same bytes.
TEST_P(RecordFuzz, RefusedWithTheBoxOrOpenedSound) {
  const auto [kind, type] = GetParam();
  RecordMutator mutator(20240611 + 10 * kind + type);
  int opened = 0, refused = 0, failures = 0;
  const QByteArray base = Saved(kind, type);
  for (int i = 0; i < kMutationsPerRecord && failures < 5; ++i) {
    const QByteArray mutated = mutator.Mutate(base);
    const std::string trace = "kind " + std::to_string(kind) + " type " + std::to_string(type) +
                              " mutation " + std::to_string(i) + ":\n" +
                              mutated.left(2000).toStdString();
    const qsizetype before = main().Children().size();
    AnalysisWindow *w = Open(mutated);
    std::string unsound;
    if (!w) {
      ++refused;
      if (main().Children().size() != before)
        unsound = "a window after a refusal";
      else if (!OnlyBox().startsWith(QString::fromUtf8("檔案格式錯誤，無法開啟")))
        unsound = "refused with " + OnlyBox().toStdString();
    } else {
      ++opened;
      // Opening the save through the frame again is the slow part: every eighth window.
      const bool reopen = opened % 8 == 1;
      unsound = world.dialogs.Boxes().empty()
                    ? Unsound(*w, reopen,
                              analysis::parseProjectRecord(mutated.toStdString(), Rules()).record)
                    : "opened with " + OnlyBox().toStdString();
    }
    if (!unsound.empty())
      ++failures;
    EXPECT_EQ(unsound, "") << trace;
    CloseAll();
  }
  // The mutations reach both ends.
  EXPECT_GT(opened, kMutationsPerRecord / 10);
  EXPECT_GT(refused, kMutationsPerRecord / 10);
}

INSTANTIATE_TEST_SUITE_P(KindsAndTypes, RecordFuzz,
                         testing::Values(std::pair{0, 0}, std::pair{0, 1}, std::pair{0, 2},
                                         std::pair{1, 0}, std::pair{1, 1}, std::pair{1, 2},
                                         std::pair{2, 0}),
                         [](const auto &info) {
                           return "kind" + std::to_string(info.param.first) + "_type" +
                                  std::to_string(info.param.second);
                         });

} // namespace
