#pragma once
// The planning-and-design analysis window: the operational window's form, controls and handlers,
// with the peak-hour demand derived from the design-year daily traffic (ADT x K x D), its own
// tables, texts and report title, and analysis kind 1.

#include "analysis/chi_form.h"

class TChiForm1 : public TChiForm {
  Q_OBJECT
public:
  explicit TChiForm1(Frame &main);
};

// A new analysis window of a kind (0 operational, 1 planning and design) as a child of the main
// window; nullptr for a kind these windows do not serve.
AnalysisWindow *MakeAnalysisWindow(Frame &main, int kind);
