#pragma once
// The data-check window: a top-level window made once at start, shown by the analysis windows'
// data-check command with a new page for every check. Closing it only hides it.

#include "analysis/analysis_window.h"

#include <QWidget>

#include <cstdint>

class QGroupBox;
class Frame;

namespace platform {
class ReportView;
}

class TCheckedForm : public QWidget {
  Q_OBJECT
public:
  // Made hidden; the frame keeps it as its CheckedForm.
  explicit TCheckedForm(Frame &main);

  QGroupBox *gbox_result;
  platform::ReportView *CppWeb;

  QString ReportFile;
  std::int32_t Q60 = 0;
  std::int32_t SegmentLength = 0;
  float W90 = 0;

  // Writes a new page from the three values, titled for the kind of the window that asked, and
  // shows it.
  void RunDataCheck(analysis::AnalysisWindow kind);

protected:
  void showEvent(QShowEvent *event) override;

private:
  Frame &main_;
};
