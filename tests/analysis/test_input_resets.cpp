// What follows from an input once a refused text is put back: in the analysis windows of both
// editions, in automatic and in manual mode, Q60, Q15, the cycles, the capacity and the report
// are what accepting the text put back gives, never those of the text turned away.
#include "desktop_world.h"
#include "filled_grids.h"
#include "input_cases.h"
#include "platform/panel_status_bar.h"
#include "platform/radio_group.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using analysis::AnalysisWindow;
using analysis::In;
using analysis::Intersection;
using analysis::TimeRow;

// The values that follow the inputs as the window shows them, and what the last commit wrote:
// the status line's request and the report page (empty when it wrote none).
struct Shown {
  QString q60, q15, capacity, w90, cycle, upCycle, downCycle;
  QString status;
  QByteArray report;
  bool operator==(const Shown &) const = default;
  auto values() const { return std::tie(q60, q15, capacity, w90, cycle, upCycle, downCycle); }
};

void PrintTo(const Shown &s, std::ostream *os) {
  *os << "Q60 " << s.q60.toStdString() << ", Q15 " << s.q15.toStdString() << ", capacity "
      << s.capacity.toStdString() << ", W90 " << s.w90.toStdString() << ", cycles "
      << s.cycle.toStdString() << "/" << s.upCycle.toStdString() << "/" << s.downCycle.toStdString()
      << ", status \"" << s.status.toStdString() << "\", report of " << s.report.size() << " bytes";
}

struct Window {
  bool english;
  AnalysisWindow kind;
};

std::string WindowName(const testing::TestParamInfo<Window> &info) {
  return std::string(info.param.english ? "English" : "Chinese") +
         analysis::nameOf(info.param.kind);
}

class InputResets : public testing::TestWithParam<Window> {
protected:
  void SetUp() override {
    world.Start();
    window = &world.NewWindowOf(GetParam().kind);
    world.main().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&world.main()));
  }

  TChiForm &w() { return *window; }
  bool Has(In in) const {
    const std::vector<AnalysisWindow> kinds = analysis::windowsOf(in);
    return std::find(kinds.begin(), kinds.end(), GetParam().kind) != kinds.end();
  }

  void SetMode(bool autoMode) {
    if (w().AutoMode != autoMode)
      w().M_AutoClick();
  }

  // Types a text over the edit's text as the user does and presses Enter.
  void Enter(QLineEdit *edit, const char *text) {
    edit->setFocus(Qt::MouseFocusReason);
    edit->selectAll();
    if (*text)
      QTest::keyClicks(edit, text);
    else
      QTest::keyClick(edit, Qt::Key_Backspace);
    ASSERT_EQ(edit->text(), QString::fromUtf8(text));
    QTest::keyClick(edit, Qt::Key_Return);
  }

  Shown ShownNow() {
    QFile report(w().ReportFile);
    const QByteArray page = report.open(QIODevice::ReadOnly) ? report.readAll() : QByteArray();
    return {w().edt_Q60->text(),
            w().lab_Q15->text(),
            w().lab_cu1->text(),
            w().lab_W90->text(),
            w().edt_cycle->text(),
            w().edt_upcycle->text(),
            w().edt_downcycle->text(),
            world.main().StatusLine->PanelText(1),
            page};
  }

  // Commits a text into the edit; what it writes is all the status line and the report show.
  Shown Commit(QLineEdit *edit, const char *text) {
    // The edit left for this one commits first, when changed.
    edit->setFocus(Qt::MouseFocusReason);
    QFile::remove(w().ReportFile);
    world.main().StatusLine->SetPanelText(1, QString());
    Enter(edit, text);
    return ShownNow();
  }

  // Commits `first` (accepted texts, so that what is shown is not what the reset gives), then
  // `refused` into `edit`; then `first` again and the text put back. Both must show the same.
  void ExpectTheResetShownAsAccepted(const std::function<void()> &first, QLineEdit *edit,
                                     const char *refused) {
    for (bool autoMode : {true, false}) {
      SCOPED_TRACE(autoMode ? "automatic" : "manual");
      SetMode(autoMode);
      first();
      const Shown before = ShownNow();
      const Shown afterReset = Commit(edit, refused);
      const QByteArray putBack = edit->text().toUtf8();
      EXPECT_NE(putBack, refused);
      first();
      EXPECT_EQ(afterReset, Commit(edit, putBack.constData()));
      if (autoMode) {
        EXPECT_NE(afterReset.values(), before.values()) << "something follows the reset";
      }
    }
  }

  DesktopWorld world{TestEdition(GetParam().english)};
  TChiForm *window = nullptr;
};

TEST_P(InputResets, TypedInputsRecomputeAsTheirTextPutBack) {
  using Texts = std::vector<std::pair<const char *, const char *>>;
  const struct {
    In in;
    int type; // of radgro_analysis
    Texts first;
    const char *edit, *refused;
  } cases[] = {
      {In::Both, 1, {{"edt_Q60", "2400"}}, "edt_Q60", "12a"},
      {In::Both, 1, {{"edt_Q60", "2400"}}, "edt_Q60", ""},
      // Past a derived Q60 of five digits a typed one of five is too long.
      {In::PlanningDesign,
       1,
       {{"edt_K", "0.15"}, {"edt_D", "1"}, {"edt_ADT", "99999"}},
       "edt_Q60",
       "12345"},
      {In::Both, 1, {{"edt_Q60", "2400"}, {"edt_phf", "0.75"}}, "edt_phf", "0.2"},
      {In::Both, 1, {{"edt_width", "3"}}, "edt_width", "abc"},
      {In::Both, 2, {{"edt_grad", "5"}}, "edt_grad", "1e"},
      {In::PlanningDesign,
       1,
       {{"edt_K", "0.1"}, {"edt_D", "0.55"}, {"edt_ADT", "20000"}},
       "edt_ADT",
       "12a"},
      {In::PlanningDesign, 1, {{"edt_ADT", "20000"}, {"edt_K", "0.12"}}, "edt_K", "."},
      {In::PlanningDesign, 1, {{"edt_ADT", "20000"}, {"edt_D", "0.6"}}, "edt_D", "abc"},
  };
  for (const auto &c : cases) {
    if (!Has(c.in))
      continue;
    SCOPED_TRACE(std::string(c.edit) + " \"" + c.refused + "\"");
    w().radgro_analysis->SetItemIndex(c.type);
    const auto first = [&] {
      for (const auto &[edit, text] : c.first)
        Enter(w().findChild<QLineEdit *>(edit), text);
    };
    ExpectTheResetShownAsAccepted(first, w().findChild<QLineEdit *>(c.edit), c.refused);
  }
}

TEST_P(InputResets, GridTimesRecomputeAsTheirTextPutBack) {
  constexpr auto Own = Intersection::Own, Up = Intersection::Upstream,
                 Down = Intersection::Downstream;
  const struct {
    int type;
    Intersection at;
    TimeRow row;
    int phase;
    const char *first, *refused;
  } cases[] = {
      {1, Own, TimeRow::Green, 1, "30", "121"}, {1, Own, TimeRow::Green, 1, "30", ""},
      {1, Own, TimeRow::Amber, 0, "5", "1"},    {2, Down, TimeRow::Green, 2, "50", "12a"},
      {2, Down, TimeRow::Red, 3, "4", "0"},     {2, Up, TimeRow::Green, 0, "45", "121"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE("grid " + std::to_string(static_cast<int>(c.at)) + " phase " +
                 std::to_string(c.phase + 1) + " \"" + c.refused + "\"");
    w().radgro_analysis->SetItemIndex(c.type);
    w().PageControl1->setCurrentIndex(c.at == Down ? 1 : 0);
    FillGrids(w());
    auto *edit =
        static_cast<QLineEdit *>(w().PhaseControls[analysis::PhaseEditIndex(c.at, c.row, c.phase)]);
    ExpectTheResetShownAsAccepted([&] { Enter(edit, c.first); }, edit, c.refused);
  }
}

INSTANTIATE_TEST_SUITE_P(Editions, InputResets,
                         testing::Values(Window{false, AnalysisWindow::Operational},
                                         Window{false, AnalysisWindow::PlanningDesign},
                                         Window{true, AnalysisWindow::Operational},
                                         Window{true, AnalysisWindow::PlanningDesign}),
                         WindowName);

} // namespace
