// The report pages of the analysis windows: the page written from the window's controls in
// each analysis type, a page that cannot be written, and the page in the real web view.
#include "desktop_world.h"
#include "golden_page.h"
#include "platform/radio_group.h"
#include "platform/report_view.h"
#include "web_print.h"
#include "window_kinds.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPageLayout>
#include <QPrinter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

using analysis::Intersection;
using analysis::TimeRow;

void PrintTo(const QString &text, std::ostream *out) { *out << '"' << text.toStdString() << '"'; }

namespace {

// Pages are written with a fixed date in the Taiwanese short format and fixed picture paths.
class ChiFormReportTest : public testing::Test {
protected:
  void SetUp() override { QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::Taiwan)); }
  void TearDown() override { QLocale::setDefault(savedLocale_); }

  TChiForm &Open(analysis::AnalysisWindow kind = analysis::AnalysisWindow::Operational) {
    world.Start();
    world.main().LogoPath = "/opt/zev/Img/ZEV.gif";
    world.main().SmallLogoPath = "/opt/zev/Img/zev_logo_s.gif";
    TChiForm &w = world.NewWindowOf(kind);
    w.DateTimePicker->setDate(QDate(2026, 12, 14));
    return w;
  }

  DesktopWorld world{TestEdition(false)};

private:
  QLocale savedLocale_;
};

// The pages of both windows, which differ in their titles only.
class WindowPages : public ChiFormReportTest,
                    public testing::WithParamInterface<analysis::AnalysisWindow> {
protected:
  TChiForm &Open() { return ChiFormReportTest::Open(GetParam()); }
  // The fixture of the analysis type's page of this window.
  std::string Golden(const char *type) const {
    return (GetParam() == analysis::AnalysisWindow::Operational ? "window_" : "design_window_") +
           std::string(type) + ".htm";
  }
};

QByteArray ReadFile(const QString &path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(cannot be read)");
}

void ExpectGolden(const QString &pagePath, const std::string &name) {
  expectGolden(ReadFile(pagePath).toStdString(), name);
}

QLineEdit *Edit(TChiForm &w, Intersection at, TimeRow row, int phase) {
  return static_cast<QLineEdit *>(w.PhaseControls[analysis::PhaseEditIndex(at, row, phase)]);
}

void TypeAndEnter(QLineEdit *edit, const char *text) {
  edit->selectAll();
  QTest::keyClicks(edit, text);
  QTest::keyClick(edit, Qt::Key_Return);
}

// A project description typed with the characters HTML reads as markup.
void TypeProjectDescription(TChiForm &w) {
  w.edt_anaman->setText(QString::fromUtf8("<b>王大明</b>"));
  w.edt_junction->setText(QString::fromUtf8("中正路/北向 & \"南向\""));
  w.edt_compan->setText("A&B 'Co' <Ltd>");
  w.edt_FD->setText("1K+200 > 0K+800");
  w.edt_jurisdict->setText("&amp; is typed as is");
  w.edt_anatime->setText("07:00~09:00");
  w.edt_anayear->setText("2030");
  w.edt_prodescript->setText("<script>alert(\"x\")</script>");
}

// What a simulation leaves in the window: the run count, lane rows and the chain results.
void ShowSimulationResults(TChiForm &w) {
  w.ept_resSimNum = new QLineEdit(" 10", w.gbox_anys);
  const char *const rows[][10] = {
      {"", "", "", "", "", "", "", "", "", ""},
      {" 6 ", "6", "1200", "12.5", "B", "20.1", "35", "28.5", "45.0", "C"},
      {"6", " 7", "2500", "18.2", "B", "25.3", "40", "25.1", "40.2", "C"},
      {"9", "7", "<&>", "\"q\"", "D", "38.0", "60", "18.7", "41.0", "D"},
  };
  for (int row = 1; row < 4; ++row)
    for (int column = 0; column < 10; ++column)
      w.ResultGrid[row * 10 + column] = new QLabel(rows[row][column], w.gbox_anys);
  QLabel **chain[] = {&w.lab_travelSpeed567, &w.lab_freeSpeed567, &w.lab_lvlService567,
                      &w.lab_travelSpeed890, &w.lab_freeSpeed890, &w.lab_lvlService890};
  const char *texts[] = {"   28.3", "   41.9", "  C", "   30.1", "   44.5", "  <B>"};
  for (int i = 0; i < 6; ++i)
    *chain[i] = new QLabel(texts[i], w.gbox_newResult);
  w.gbox_anys->show();
  w.gbox_newResult->show();
}

} // namespace

TEST_P(WindowPages, UninterruptedFlowPage) {
  TChiForm &w = Open();
  TypeProjectDescription(w);
  w.WriteReport();
  ExpectGolden(w.ReportFile, Golden("uninterrupted"));
}

TEST_P(WindowPages, IsolatedIntersectionPage) {
  TChiForm &w = Open();
  TypeProjectDescription(w);
  w.radgro_analysis->SetItemIndex(1);
  w.Cbo_RSep->setCurrentIndex(0);
  w.edt_length->setText("300");
  w.edt_Q60->setText("1100");
  const char *times[2][3] = {{"30", "3", "2"}, {"25", "3", "2"}};
  for (int phase = 0; phase < 2; ++phase)
    for (TimeRow row : analysis::kTimeRows)
      TypeAndEnter(Edit(w, Intersection::Own, row, phase), times[phase][static_cast<int>(row)]);
  ASSERT_EQ(w.edt_cycle->text(), "65");
  ExpectGolden(w.ReportFile, Golden("isolated"));
}

TEST_P(WindowPages, AffectedIntersectionPageWithResults) {
  TChiForm &w = Open();
  TypeProjectDescription(w);
  w.radgro_analysis->SetItemIndex(2);
  w.Cbo_LSep->setCurrentIndex(1);
  w.edt_uptimedif->setText("15");
  w.edt_downtimedif->setText("-20");
  ShowSimulationResults(w);
  for (int phase = 0; phase < 4; ++phase) {
    const std::string p = std::to_string(phase + 1);
    TypeAndEnter(Edit(w, Intersection::Upstream, TimeRow::Green, phase), ("1" + p).c_str());
    TypeAndEnter(Edit(w, Intersection::Downstream, TimeRow::Green, phase), ("2" + p).c_str());
  }
  ASSERT_EQ(w.edt_downcycle->text(), "90");
  ExpectGolden(w.ReportFile, Golden("affected"));
}

// The page written at creation: no result tables before a simulation.
TEST_P(WindowPages, NewWindowsPageHasNoResults) {
  TChiForm &w = Open();
  const QByteArray page = ReadFile(w.ReportFile);
  EXPECT_TRUE(page.contains(QString::fromUtf8("非阻斷性車流路段容量").toUtf8()));
  EXPECT_FALSE(page.contains("anchor1"));
  EXPECT_FALSE(page.contains("anchor2"));
}

// Whatever is typed shows as typed: the markup characters are written as references.
TEST_P(WindowPages, TypedTextsShowAsTyped) {
  TChiForm &w = Open();
  TypeProjectDescription(w);
  w.WriteReport();
  const QString page = QString::fromUtf8(ReadFile(w.ReportFile));
  EXPECT_TRUE(page.startsWith("<html><meta charset=\"utf-8\">"));
  for (const char *shown :
       {"&lt;b&gt;王大明&lt;/b&gt;", "中正路/北向 &amp; &quot;南向&quot;",
        "A&amp;B 'Co' &lt;Ltd&gt;", "1K+200 &gt; 0K+800", "&amp;amp; is typed as is",
        "&lt;script&gt;alert(&quot;x&quot;)&lt;/script&gt;", "2026/12/14"})
    EXPECT_TRUE(page.contains(QString::fromUtf8(shown))) << shown;
  for (const char *markup : {"<b>王", "<script>", "<Ltd>"})
    EXPECT_FALSE(page.contains(QString::fromUtf8(markup))) << markup;
}

// A page that cannot be written shows the error box naming the file, and the view shows that
// message instead of the older page; the next write that succeeds shows the page again.
TEST_F(ChiFormReportTest, APageThatCannotBeWrittenShowsTheErrorBox) {
  TChiForm &w = Open();
  auto *view = static_cast<platform::RecordingReportView *>(w.CppWeb);
  ASSERT_TRUE(QFile::remove(w.ReportFile));
  ASSERT_TRUE(QDir().mkdir(w.ReportFile)); // a folder where the page was
  world.dialogs.Clear();
  w.WriteReport();
  const auto &events = world.dialogs.Events();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].kind, platform::ScriptedDialogs::Event::BeepSound);
  EXPECT_EQ(events[0].sound, platform::Sound::Error);
  EXPECT_EQ(events[1].caption, QString::fromUtf8("錯誤訊息視窗"));
  EXPECT_EQ(events[1].icon, platform::Icon::Error);
  EXPECT_TRUE(events[1].text.contains(w.ReportFile)) << events[1].text.toStdString();
  EXPECT_TRUE(view->Location().isEmpty());
  EXPECT_EQ(view->Message(), events[1].text);

  ASSERT_TRUE(QDir().rmdir(w.ReportFile));
  world.dialogs.Clear();
  w.WriteReport();
  EXPECT_TRUE(world.dialogs.Events().empty());
  EXPECT_EQ(view->Location(), w.ReportFile);
  EXPECT_TRUE(ReadFile(w.ReportFile).startsWith("<html>"));
}

// Without its report folder a new window still opens; its page is named, and the box says that
// it cannot be written.
TEST_F(ChiFormReportTest, AWindowWithoutReportFolderOpensAndSaysSo) {
  world.Start();
  const QString folder = world.MakePaths().ReportFolder();
  ASSERT_TRUE(QDir(folder).removeRecursively());
  QFile blocker(QDir::cleanPath(folder));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  TChiForm &w = world.NewWindow();
  EXPECT_TRUE(w.ReportFile.startsWith(QDir::cleanPath(folder) + "/"));
  EXPECT_TRUE(w.ReportFile.endsWith(".htm"));
  const auto boxes = world.dialogs.Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_TRUE(boxes[0].text.contains(w.ReportFile));
}

// The page loads in the web view of the program on the offscreen platform, and printing it
// to a PDF file gives a document, as does the page's own PDF printing.
TEST_F(ChiFormReportTest, PageLoadsInTheWebViewAndPrintsToPdf) {
  TChiForm &w = Open();
  TypeProjectDescription(w);
  w.radgro_analysis->SetItemIndex(2);
  ShowSimulationResults(w);
  w.WriteReport();

  // The printer outlives the view that prints on it.
  QTemporaryDir out;
  const QString pdf = out.filePath("report.pdf");
  QPrinter printer(QPrinter::ScreenResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(pdf);
  std::unique_ptr<platform::ReportView> view(platform::MakeWebReportView(nullptr));
  ASSERT_NO_FATAL_FAILURE(LoadAndPrint(*view, w.ReportFile, printer));
  const QByteArray document = ReadFile(pdf);
  EXPECT_TRUE(document.startsWith("%PDF"));
  EXPECT_GT(document.size(), 1000);

  // Printed into a PDF by the page itself, the text stays text: the document carries fonts.
  QSignalSpy made(view.get(), &platform::ReportView::PdfPrinted);
  view->PrintToPdf(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
  ASSERT_TRUE(made.count() > 0 || made.wait(120000)) << "the PDF did not come";
  const QByteArray own = made.first().first().toByteArray();
  EXPECT_TRUE(own.startsWith("%PDF"));
  EXPECT_TRUE(own.contains("/FontFile")) << "no text in the document";
}

INSTANTIATE_TEST_SUITE_P(Windows, WindowPages, BothWindowKinds(), WindowKindName);
