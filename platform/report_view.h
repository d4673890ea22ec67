#pragma once
// The view of a window's report page. The real one is a web view with scripts off; tests use
// a recording stand-in, made through the same factory.

#include <QWidget>

#include <functional>

namespace platform {

class ReportView : public QWidget {
  Q_OBJECT
public:
  using QWidget::QWidget;
  virtual void Navigate(const QString &path) = 0;
  virtual QString Location() const = 0;
};

using ReportViewFactory = std::function<ReportView *(QWidget *parent)>;

ReportView *MakeWebReportView(QWidget *parent);

// Records the pages it was sent to and shows nothing.
class RecordingReportView : public ReportView {
  Q_OBJECT
public:
  using ReportView::ReportView;
  void Navigate(const QString &path) override;
  QString Location() const override { return location_; }
  int NavigationCount() const { return count_; }

private:
  QString location_;
  int count_ = 0;
};

} // namespace platform
