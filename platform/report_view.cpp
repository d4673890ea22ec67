#include "platform/report_view.h"

#include "platform/custom_printer.h"

#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <memory>
#include <utility>

namespace platform {

namespace {

// The printable area of a printer, the target, as a page of its own without margins: what is
// painted on it lands on the target's pages within their margins.
//
// The web engine lays a printed page out for its printer's printable area, but then scales the
// picture of the page to fit the sheet's size, unturned, and paints it from the margins' corner:
// the right and bottom of the page went past the sheet, and a landscape page came out shrunk.
// On this printer the sheet is the printable area in its own shape, and the page comes out as
// the export lays it out.
class PrintableAreaPrinter : public CustomPrinter {
public:
  explicit PrintableAreaPrinter(QPrinter &target)
      : CustomPrinter(AreaLayout(target), target.resolution()), target_(target) {
    setColorMode(target.colorMode());
    setPageRanges(target.pageRanges());
  }

private:
  // The area in whole points (a page's size goes by them) that fit in its pixels, as a page
  // size in the area's own shape.
  static QPageLayout AreaLayout(const QPrinter &target) {
    const int resolution = target.resolution();
    const QSize pixels = target.pageLayout().paintRectPixels(resolution).size();
    const QSize points(pixels.width() * 72 / resolution, pixels.height() * 72 / resolution);
    return QPageLayout(QPageSize(points, QString(), QPageSize::ExactMatch), QPageLayout::Portrait,
                       QMarginsF());
  }

  bool BeginJob(QPainter &painter) override { return painter.begin(&target_); }
  bool NextPage(QPainter &) override { return target_.newPage(); }
  bool EndJob(QPainter &painter) override { return painter.end(); }

  QPrinter &target_;
};

class WebReportView : public ReportView {
public:
  explicit WebReportView(QWidget *parent) : ReportView(parent), view_(new QWebEngineView(this)) {
    QWebEngineSettings *settings = view_->settings();
    settings->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    settings->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);
    connect(view_, &QWebEngineView::loadFinished, this, &ReportView::Loaded);
    connect(view_, &QWebEngineView::printFinished, this, [this](bool ok) {
      printer_.reset();
      emit Printed(ok);
    });
  }

  void Navigate(const QString &path) override {
    location_ = path;
    // A path navigated again is shown anew, since the page behind it was rewritten.
    if (view_->url() == QUrl::fromLocalFile(path))
      view_->reload();
    else
      view_->setUrl(QUrl::fromLocalFile(path));
  }

  void ShowMessage(const QString &text) override {
    location_.clear();
    view_->setHtml("<html><meta charset=\"utf-8\"><body><p>" + text.toHtmlEscaped() +
                   "</p></body></html>");
  }

  QString Location() const override { return location_; }

  void Print(QPrinter *printer) override {
    // The engine still paints on the printer of the job under way.
    if (printer_) {
      emit Printed(false);
      return;
    }
    printer_ = std::make_unique<PrintableAreaPrinter>(*printer);
    view_->print(printer_.get());
  }

  void PrintToPdf(const QPageLayout &layout) override {
    // The page may answer after this view began to go; it then answers no one.
    view_->printToPdf(
        [this, alive = alive_](const QByteArray &pdf) {
          if (*alive)
            emit PdfPrinted(pdf);
        },
        layout);
  }

  ~WebReportView() override {
    *alive_ = false;
    // A job's painting runs on in the engine's own thread after the view is gone, on the
    // printer of the job: that printer stays.
    (void)printer_.release();
  }

private:
  QWebEngineView *view_;
  std::unique_ptr<PrintableAreaPrinter> printer_;
  QString location_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace

ReportView *MakeWebReportView(QWidget *parent) { return new WebReportView(parent); }

void RecordingReportView::Navigate(const QString &path) {
  location_ = path;
  message_.clear();
  ++count_;
}

void RecordingReportView::ShowMessage(const QString &text) {
  location_.clear();
  message_ = text;
}

void RecordingReportView::Print(QPrinter *) {
  Finish([this] { emit Printed(!printsFail); });
}

void RecordingReportView::PrintToPdf(const QPageLayout &) {
  Finish([this] { emit PdfPrinted(printsFail ? QByteArray() : QByteArray("%PDF-1.4 recorded")); });
}

void RecordingReportView::Finish(std::function<void()> finish) {
  ++prints_;
  if (holdPrints)
    held_ = std::move(finish);
  else
    finish();
}

void RecordingReportView::FinishPrint() {
  if (held_)
    std::exchange(held_, nullptr)();
}

} // namespace platform
