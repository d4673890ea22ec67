#pragma once
// What sets the two editions of the desktop program apart. Each edition's main builds one and
// hands it to the shared code; nothing else in the code asks which edition runs.

#include "analysis/analysis_report.h"
#include "analysis/capacity.h"
#include "analysis/input_rules.h"
#include "analysis/sim_input.h"
#include "texts/text_set.h"

#include <QString>

struct Edition {
  // The program's name: names its share folder and its private folders.
  QString id;
  TextSet texts;
  // The simulation menu of the analysis windows offers the data check.
  bool hasDataCheck = true;

  // The engine program, the card rules of komb.txt, and whether the analysed lane is marked.
  analysis::EngineFiles engine{};
  // A run that fails leaves the earlier results in place (otherwise they are cleared before
  // each run) and says so in the error box.
  bool keepsResultsOnFailure = false;
  // The labels and sections of the report pages.
  const analysis::ReportProfile *report = &analysis::kChineseReport;
  // The input rules of the analysis windows and the way Q60 follows from daily traffic.
  analysis::InputRuleSet inputRules = analysis::InputRules;
  analysis::Q60Rule q60FromDailyTraffic = analysis::Q60FromDailyTraffic;
  analysis::CapacityDisplay capacityDisplay = analysis::CapacityDisplay::WholeNumber;
  // The separation item of a new window, whether F1 on a separation combo opens help, and the
  // help topic of the signal-timing grid edits.
  int separationAtCreation = analysis::Marking;
  bool separationHelp = true;
  int gridHelpTopic = analysis::kGridHelpId;
  // The analysis windows show the results summary group and the run-count unit.
  bool showsResultSummary = true;
  // A new planning window points its folder list at the data folder (and so makes it the
  // current folder).
  bool planningOpensDataFolder = true;
};
