#include "platform/report_view.h"

#include <QUrl>
#include <QVBoxLayout>
#include <QWebEngineSettings>
#include <QWebEngineView>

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
  }

  void Navigate(const QString &path) override {
    location_ = path;
    // A path navigated again is shown anew, since the page behind it was rewritten.
    if (view_->url() == QUrl::fromLocalFile(path))
      view_->reload();
    else
      view_->setUrl(QUrl::fromLocalFile(path));
  }
  QString Location() const override { return location_; }

private:
  QWebEngineView *view_;
  QString location_;
};

} // namespace

ReportView *MakeWebReportView(QWidget *parent) { return new WebReportView(parent); }

void RecordingReportView::Navigate(const QString &path) {
  location_ = path;
  ++count_;
}

} // namespace platform
