/*
 * Assembles the English edition from its texts, input rules, report labels, engine files and Q60
 * rule, with no data check, results kept on failure and a guide bar as the separation of a new
 * case.
 */
#include "english/edition_en.h"

#include "english/input_rules_en.h"
#include "english/report_en.h"
#include "english/sim_input_en.h"

Edition MakeEnglishEdition() {
  return Edition{
      .id = "pellwick",
      .texts = EnglishTexts(),
      .hasDataCheck = false,
      .engine = english::kEngineFiles,
      .keepsResultsOnFailure = true,
      .report = &english::kReport,
      .inputRules = english::InputRules,
      .q60FromDailyTraffic = english::Q60FromDailyTraffic,
      .capacityDisplay = analysis::CapacityDisplay::SixSignificantDigits,
      .separationAtCreation = analysis::GuideBar,
      .separationHelp = false,
      .gridHelpTopic = english::kGridHelpId,
      .showsResultSummary = false,
      .planningOpensDataFolder = false,
  };
}
