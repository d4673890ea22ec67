/*
 * Builds the data-check window and writes its pages. The constructor puts a report view inside a
 * group box, applies the edition's texts and registers the window as the frame's CheckedForm.
 * RunDataCheck creates a time-named file in the report folder, writes the data-check page from
 * Q60, SegmentLength and W90 into it, and shows that page. If either step fails, it shows the
 * error text instead.
 */
#include "analysis/checked_form.h"

#include "analysis/data_check.h"
#include "analysis/edition.h"
#include "analysis/report_file.h"
#include "frame/frame.h"
#include "frame/services.h"
#include "platform/report_view.h"
#include "texts/apply_texts.h"

#include <QFile>
#include <QGroupBox>
#include <QShowEvent>
#include <QTime>
#include <QVBoxLayout>

TCheckedForm::TCheckedForm(Frame &main) : QWidget(main.FrameWindow(), Qt::Window), main_(main) {
  setObjectName("CheckedForm");
  resize(696, 345);
  gbox_result = new QGroupBox(this);
  gbox_result->setObjectName("gbox_result");
  CppWeb = main_.services().reportViews(gbox_result);
  CppWeb->setObjectName("CppWeb");
  auto *inside = new QVBoxLayout(gbox_result);
  inside->addWidget(CppWeb);
  auto *layout = new QVBoxLayout(this);
  layout->addWidget(gbox_result);
  // ApplyTexts returns keys that matched no control; each one only raises a warning.
  for (const QString &key : ApplyTexts(this, "CheckedForm", main_.edition().texts))
    qWarning("text %s names no control of the data-check window", qPrintable(key));
  main_.CheckedForm = this;
}

void TCheckedForm::showEvent(QShowEvent *event) {
  // Only a show requested by the program re-centres the window over the frame; a show from the
  // window system keeps its place.
  if (!event->spontaneous())
    move(main_.FrameWindow()->geometry().center() - rect().center());
  QWidget::showEvent(event);
}

// Each check takes a page of its own, named as the analysis windows' pages are; a page that
// cannot be written is said so in the view.
void TCheckedForm::RunDataCheck(analysis::AnalysisWindow kind) {
  const QTime now = QTime::currentTime();
  const std::filesystem::path folder(
      QFile::encodeName(main_.services().paths.ReportFolder()).toStdString());
  analysis::ReportFileResult page =
      analysis::CreateReportFile(folder, {now.hour(), now.minute(), now.second()});
  ReportFile = QFile::decodeName(page.path.c_str());
  // The page is written only after the file was created, and the write result replaces page, so
  // the one check below covers both failures.
  if (page.ok())
    page = analysis::WriteReportFile(page.path,
                                     analysis::DataCheckPage(kind, main_.LogoPath.toStdString(),
                                                             main_.SmallLogoPath.toStdString(),
                                                             {Q60, SegmentLength, W90}));
  if (!page.ok()) {
    CppWeb->ShowMessage(QString::fromStdString(page.error));
    return;
  }
  CppWeb->Navigate(ReportFile);
}
