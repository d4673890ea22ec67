#pragma once
// The view of the browser window: pages and folders the user goes to. The real one is a web view
// that keeps its sandbox and offers pages nothing of the program; tests use a recording
// stand-in, made through the same factory.

#include <QStringList>
#include <QWidget>

#include <functional>

namespace platform {

class BrowserView : public QWidget {
  Q_OBJECT
public:
  using QWidget::QWidget;
  // Goes to an address as typed: a web address, a file or a folder.
  virtual void Navigate(const QString &address) = 0;
  virtual void Back() = 0;
  virtual void Forward() = 0;
  virtual void Stop() = 0;
  virtual void Reload() = 0;
  // The view's home: the user's home folder.
  virtual void Home() = 0;
  // Where the view is, as an address.
  virtual QString Location() const = 0;
};

using BrowserViewFactory = std::function<BrowserView *(QWidget *parent)>;

BrowserView *MakeWebBrowserView(QWidget *parent);

// The address of the user's home folder, where every browser window starts.
QString HomeAddress();

// Records what it was asked to do.
class RecordingBrowserView : public BrowserView {
  Q_OBJECT
public:
  using BrowserView::BrowserView;
  void Navigate(const QString &address) override;
  void Back() override { calls << "back"; }
  void Forward() override { calls << "forward"; }
  void Stop() override { calls << "stop"; }
  void Reload() override { calls << "reload"; }
  void Home() override;
  QString Location() const override { return location_; }

  QStringList calls;

private:
  QString location_;
};

} // namespace platform
