#include "platform/report_view.h"

#include <QPageLayout>
#include <QPrinter>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <memory>
#include <utility>

namespace platform {

namespace {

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
    connect(view_, &QWebEngineView::printFinished, this, &ReportView::Printed);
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

  void Print(QPrinter *printer) override { view_->print(printer); }

  void PrintToPdf(const QPageLayout &layout) override {
    // The page may answer after this view began to go; it then answers no one.
    view_->printToPdf(
        [this, alive = alive_](const QByteArray &pdf) {
          if (*alive)
            emit PdfPrinted(pdf);
        },
        layout);
  }

  ~WebReportView() override { *alive_ = false; }

private:
  QWebEngineView *view_;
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
