/*
 * Builds the planning-and-design window on the shared form and creates a window for kind 0 or 1.
 */
#include "analysis/chi_form1.h"

TChiForm1::TChiForm1(Frame &main) : TChiForm(main, analysis::AnalysisWindow::PlanningDesign) {}

AnalysisWindow *MakeAnalysisWindow(Frame &main, int kind) {
  switch (kind) {
  case 0:
    return new TChiForm(main);
  case 1:
    return new TChiForm1(main);
  default:
    return nullptr;
  }
}
