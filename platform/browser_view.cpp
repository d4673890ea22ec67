/*
 * Provides the real browser view, a QWebEngineView filling its widget, and the member bodies of
 * the recording view used in tests. Both views go home to the user's home folder.
 */
#include "platform/browser_view.h"

#include <QDir>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace platform {

namespace {

class WebBrowserView : public BrowserView {
public:
  // The web view fills the widget with no margins, and the focus proxy passes keyboard focus on to
  // it.
  explicit WebBrowserView(QWidget *parent) : BrowserView(parent), view_(new QWebEngineView(this)) {
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);
    setFocusProxy(view_);
  }

  void Navigate(const QString &address) override {
    // Relative input is resolved against the home folder. AssumeLocalFile reads ambiguous input
    // such as "report.html" as a local file, not a web address.
    view_->setUrl(QUrl::fromUserInput(address, QDir::homePath(), QUrl::AssumeLocalFile));
  }
  void Back() override { view_->back(); }
  void Forward() override { view_->forward(); }
  void Stop() override { view_->stop(); }
  void Reload() override { view_->reload(); }
  void Home() override { Navigate(HomeAddress()); }
  QString Location() const override {
    const QUrl url = view_->url();
    // A local file is reported as a plain path, and anything else as its URL text.
    return url.isLocalFile() ? url.toLocalFile() : url.toString();
  }

private:
  QWebEngineView *view_;
};

} // namespace

BrowserView *MakeWebBrowserView(QWidget *parent) { return new WebBrowserView(parent); }

QString HomeAddress() { return QDir::homePath(); }

// Stores the address as given, so Location returns it without anything being loaded.
void RecordingBrowserView::Navigate(const QString &address) {
  calls << "navigate " + address;
  location_ = address;
}

void RecordingBrowserView::Home() {
  calls << "home";
  location_ = HomeAddress();
}

} // namespace platform
