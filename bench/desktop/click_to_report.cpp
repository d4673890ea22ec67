// From the click on Run simulation to the report page shown: a desktop program on the share
// folder of its build, one analysis window per template, the Run simulation command triggered
// as the menu does, and the clock stopped when the window's web view has loaded the new page.
// After each click the engine runs once more on the same komb.txt, alone, and the page is
// rewritten and loaded once more, alone, so that what the desktop adds to the engine's time, and
// how much of it is the web view's, show apart. Prints medians in seconds. Then the motor2 report
// of each edition is previewed for printing, as the preview dialog draws it, and exported as a
// PDF file: the time of each, the pages drawn and the document's size.
#include "analysis/chi_form.h"
#include "analysis/phase_grid.h"
#include "english/edition_en.h"
#include "planning/chi_form2.h"
#include "platform/application.h"
#include "platform/dialogs.h"
#include "platform/display_mode.h"
#include "platform/help.h"
#include "platform/radio_group.h"
#include "platform/report_view.h"
#include "shell/edition_zh.h"
#include "shell/main_form.h"

#include <QAction>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

constexpr int kClicks = 7;
constexpr int kTimeoutMs = 60'000;

// The print preview as the preview dialog draws it, without the dialog's window: the pages of
// the last preview and their size in pixels.
class PreviewingDialogs : public platform::ScriptedDialogs {
public:
  void PrintPreview(QWidget *, QPrinter &printer,
                    const std::function<void(QPrinter *)> &paint) override {
    QPrintPreviewWidget preview(&printer);
    QObject::connect(&preview, &QPrintPreviewWidget::paintRequested, paint);
    preview.updatePreview();
    pages = preview.pageCount();
    pagePixels = printer.pageLayout().fullRectPixels(printer.resolution()).size();
  }

  int pages = 0;
  QSize pagePixels;
};

struct PrintFigures {
  const char *program = nullptr;
  double previewSeconds = 0;
  int pages = 0;
  QSize pagePixels;
  double pdfSeconds = 0;
  qint64 pdfBytes = 0;
  // Whether the document carries fonts, its text being text and not pictures.
  bool pdfText = false;
};

std::vector<PrintFigures> printFigures;

// Print preview and PDF export of the window's report; false when either gave nothing.
bool MeasurePrinting(TMainForm &main, PreviewingDialogs &dialogs, const QString &folder,
                     const char *program) {
  PrintFigures figures;
  figures.program = program;
  QElapsedTimer clock;
  clock.start();
  main.FilePreviewClick();
  figures.previewSeconds = clock.nsecsElapsed() / 1e9;
  figures.pages = dialogs.pages;
  figures.pagePixels = dialogs.pagePixels;

  const QString path = folder + "/report.pdf";
  dialogs.ScriptFile(path);
  clock.start();
  main.FileOutItemClick();
  figures.pdfSeconds = clock.nsecsElapsed() / 1e9;
  QFile pdf(path);
  const QByteArray bytes = pdf.open(QIODevice::ReadOnly) ? pdf.readAll() : QByteArray();
  figures.pdfBytes = bytes.size();
  figures.pdfText = bytes.contains("/FontFile");
  printFigures.push_back(figures);
  return figures.pages > 0 && bytes.startsWith("%PDF");
}

// Waits for the view's next finished load; false when none comes in time.
bool WaitForLoad(platform::ReportView &view, int timeoutMs = kTimeoutMs) {
  QEventLoop loop;
  bool loaded = false;
  QObject::connect(&view, &platform::ReportView::Loaded, &loop, [&] {
    loaded = true;
    loop.quit();
  });
  QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
  loop.exec();
  return loaded;
}

// Lets the loads of the pages written so far finish, so that the next load is the next page's.
void Settle(platform::ReportView &view) {
  while (WaitForLoad(view, 500)) {
  }
}

// Seconds of one run of the engine in its data folder, its console discarded.
double EngineAlone(const QString &program, const QString &folder) {
  QProcess process;
  process.setProgram(program);
  process.setWorkingDirectory(folder);
  process.setStandardOutputFile(QProcess::nullDevice());
  QElapsedTimer clock;
  clock.start();
  process.start();
  process.waitForFinished(kTimeoutMs);
  return clock.nsecsElapsed() / 1e9;
}

// Signal times the engine accepts on every phase of the three grids, and a demand.
void SetInputs(TChiForm &w) {
  for (analysis::Intersection at : analysis::kIntersections)
    for (int phase = 0; phase < analysis::kPhases; ++phase)
      for (auto [row, text] :
           {std::pair{analysis::TimeRow::Green, "30"}, std::pair{analysis::TimeRow::Amber, "3"},
            std::pair{analysis::TimeRow::Red, "2"}})
        static_cast<QLineEdit *>(w.PhaseControls[analysis::PhaseEditIndex(at, row, phase)])
            ->setText(text);
  w.edt_Q60->setText("1000");
  w.ComputeCapacity();
}

// The figures depend on what else the machine runs: the engine uses every core.
void PrintLoad(const char *when) {
  QFile loadavg("/proc/loadavg");
  if (loadavg.open(QIODevice::ReadOnly))
    std::printf("load average %s: %s", when, loadavg.readLine().constData());
}

double Median(std::vector<double> seconds) {
  std::sort(seconds.begin(), seconds.end());
  return seconds[seconds.size() / 2];
}

// Every click of one edition and analysis type; false when a report never showed or the
// simulation gave no results.
bool Measure(Edition edition, const char *program, int analysisType) {
  QTemporaryDir home;
  const QString share = QString(SHARE_DIR "/") + program;
  PreviewingDialogs dialogs;
  platform::HelpPages help(dialogs, share + "/help", QString(), QString());
  platform::ScreenDisplayMode display;
  const platform::Paths paths(home.path() + "/data", home.path() + "/cache", {share}, share);
  const QString engine = paths.AppDataFilePath(QString::fromUtf8(edition.engine.program));
  Services services{dialogs, help, display, paths, platform::MakeWebReportView, MakeProjectWindow};
  TMainForm main(std::move(edition), services);
  main.resize(1024, 768);
  main.show();

  main.AnalysisKind = 0;
  main.OpenFromFile = false;
  main.CreateAnalysisWindow();
  QMdiSubWindow *child = main.ClientArea->subWindowList().last();
  main.ClientArea->setActiveSubWindow(child);
  auto &window = *static_cast<TChiForm *>(child->widget());
  platform::ReportView &view = *window.Report();
  window.radgro_analysis->SetItemIndex(analysisType);
  SetInputs(window);
  // The first page of a web view starts its renderer; a user clicks once the page is up.
  Settle(view);

  // Each click, the engine alone on its komb.txt, and the page rewritten and loaded alone.
  std::vector<double> clicks, engineRuns, pages;
  for (int click = 0; click < kClicks; ++click) {
    QElapsedTimer clock;
    clock.start();
    window.SExe->trigger();
    if (!WaitForLoad(view))
      return false;
    clicks.push_back(clock.nsecsElapsed() / 1e9);
    engineRuns.push_back(EngineAlone(engine, paths.DataFolder()));
    clock.start();
    window.WriteReport();
    if (!WaitForLoad(view))
      return false;
    pages.push_back(clock.nsecsElapsed() / 1e9);
  }
  const double toReport = Median(clicks), alone = Median(engineRuns);
  std::printf("%-10s %-8s %8.3f %8.3f %8.3f %8.3f %8.3f\n", program,
              analysisType == 1 ? "motor1" : "motor2", toReport,
              *std::max_element(clicks.begin(), clicks.end()), alone, toReport - alone,
              Median(pages));
  if (dialogs.Boxes().size() != static_cast<std::size_t>(kClicks) ||
      window.ept_resSimNum->text().trimmed().isEmpty()) {
    std::printf("  the simulation gave no results\n");
    return false;
  }
  return analysisType != 2 || MeasurePrinting(main, dialogs, home.path(), program);
}

void PrintPrintFigures() {
  std::printf("print preview and PDF export of the motor2 report: seconds, pages drawn and their\n"
              "size in pixels, bytes of the PDF file and whether its text is text\n");
  std::printf("%-10s %8s %6s %12s %8s %10s %5s\n", "program", "preview", "pages", "pixels", "pdf",
              "bytes", "text");
  for (const PrintFigures &f : printFigures)
    std::printf("%-10s %8.3f %6d %5dx%-6d %8.3f %10lld %5s\n", f.program, f.previewSeconds, f.pages,
                f.pagePixels.width(), f.pagePixels.height(), f.pdfSeconds,
                static_cast<long long>(f.pdfBytes), f.pdfText ? "yes" : "no");
}

} // namespace

int main(int argc, char **argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  if (geteuid() == 0)
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  platform::Application app(argc, argv);
  PrintLoad("before");
  std::printf("seconds, median of %d clicks: click to report (and the slowest click), the engine\n"
              "alone on the same komb.txt, what the desktop adds to it, and of that the page\n"
              "rewritten and loaded in the web view alone\n",
              kClicks);
  std::printf("%-10s %-8s %8s %8s %8s %8s %8s\n", "program", "template", "report", "slowest",
              "engine", "desktop", "page");
  bool ok = true;
  for (int type : {1, 2}) {
    ok = Measure(MakeChineseEdition(), "motorcycle", type) && ok;
    ok = Measure(MakeEnglishEdition(), "pellwick", type) && ok;
  }
  PrintPrintFigures();
  PrintLoad("after");
  return ok ? EXIT_SUCCESS : EXIT_FAILURE;
}
