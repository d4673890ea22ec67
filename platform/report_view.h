#pragma once
// The view of a window's report page. The real one is a web view with scripts off; tests use
// a recording stand-in, made through the same factory.

#include <QWidget>

#include <functional>

class QPageLayout;
class QPrinter;

namespace platform {

class ReportView : public QWidget {
  Q_OBJECT
public:
  using QWidget::QWidget;
  // Shows the page at `path`, anew when it was shown before (it has been rewritten).
  virtual void Navigate(const QString &path) = 0;
  // Shows a short plain text in place of the page, as when the page could not be written.
  virtual void ShowMessage(const QString &text) = 0;
  // The page last navigated to; empty while a message is shown.
  virtual QString Location() const = 0;
  // Prints what the view shows on `printer`, which must live until Printed.
  virtual void Print(QPrinter *printer) = 0;
  // Prints what the view shows into a PDF document whose text stays text; PdfPrinted follows.
  virtual void PrintToPdf(const QPageLayout &layout) = 0;

signals:
  void Loaded(bool ok);
  void Printed(bool ok);
  // The document, empty when it could not be made.
  void PdfPrinted(const QByteArray &pdf);
};

using ReportViewFactory = std::function<ReportView *(QWidget *parent)>;

ReportView *MakeWebReportView(QWidget *parent);

// Records the pages it was sent to and shows nothing.
class RecordingReportView : public ReportView {
  Q_OBJECT
public:
  using ReportView::ReportView;
  void Navigate(const QString &path) override;
  void ShowMessage(const QString &text) override;
  QString Location() const override { return location_; }
  void Print(QPrinter *printer) override;
  void PrintToPdf(const QPageLayout &layout) override;
  int NavigationCount() const { return count_; }
  QString Message() const { return message_; }
  // Print jobs, PDF ones included.
  int PrintCount() const { return prints_; }

  // A job ends at once unless jobs are held; a held job ends at FinishPrint. A failing job
  // reports failure.
  bool holdPrints = false;
  bool printsFail = false;
  void FinishPrint();

private:
  void Finish(std::function<void()> finish);

  QString location_;
  QString message_;
  int count_ = 0;
  int prints_ = 0;
  std::function<void()> held_;
};

} // namespace platform
