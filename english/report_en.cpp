/*
 * Supplies the English labels for the report pages of both analysis windows as one constant read
 * by the report code.
 */
#include "english/report_en.h"

namespace english {

using namespace analysis;

// The design demand section has nine rows and the operational one six, each ending with the three
// turning percentages. The run count is written between runCount and runCountEnd, and runCountEnd
// closes an HTML table cell and row. Several labels end in a fullwidth colon, and secondUnit
// contains a fullwidth space. The result table has ten column headers, and there are three
// separation labels.
const ReportProfile kReport = {
    .operationalTitle = "ZEV QARN Motorcycle Lane Operational Analysis",
    .designTitle = "ZEV QARN Motorcycle Lane Planning and Design Analysis",
    .basicData = {"Analyst：", "Street Name/Direction：", "Agency or Company：", "From/To：",
                  "Client：", "Date Performed：", "Analysis Time Period：",
                  "Analysis Target Year：", "Project Abstract："},
    .analysisType = "Analysis Type",
    .analysisTypes = {"Uninterrupted Flow", "Isolated Signalized Intersection",
                      "Affected Signalized Intersection"},
    .geometry = "Geometric Design",
    .width = "Lane Wid.(W)",
    .leftSeparation = "Median Type(Left)",
    .rightSeparation = "Median Type(Right)",
    .separations = {"Guide Bar", "Concrete", "Undivided"},
    .L = "Left lane Width Adj. Factor(L)",
    .R = "Right lane Width Adj. Factor(R)",
    .w90Operational = "W90",
    .w90Design = "W90(W90)",
    .length = "Lane Length",
    .grade = "Grade",
    .capacity = "Capacity(Uninterrupted)",
    .percentUnit = kUnitPercent,
    .demand = "Demand Flow Rate",
    .designDemand = {"Design Annual Average Daily Traffic(AADT)", "Design Hourly Flow Factor(K)",
                     "Direction Factor(D)", "PHF", "Peak Hourly Volume", "Peak 15min. Volume",
                     "Left Turning Percentage(%)", "Straight Turning Percentage(%)",
                     "Right Turning Percentage(%)"},
    .operationalDemand = {"Peak Hour Demand Flow Rate", "PHF", "Peak 15min. Volume",
                          "Left Turning Percentage(%)", "Straight Turning Percentage(%)",
                          "Right Turning Percentage(%)"},
    .turningUnit = " %",
    // komb.exe takes the demand, the turning shares and the grade of this case from motor2.txt.
    .affectedDemandNote = "Note: In the Affected Signalized Intersection the simulation takes the "
                          "demand flow, the turning percentages and the grade from the template "
                          "motor2.txt, not from these inputs.",
    .timing = "Timing Plan",
    .phaseCount = "No. of Phases",
    .cycle = "Cycle",
    .offset = "Offset ",
    .neighbours = {"Uptream", "Downstream"},
    .timeRows = {"Green Time", "Amber Time", "Red Time"},
    .phaseSeparator = " ",
    .phaseWord = "Phase ",
    .secondUnit = " 　sec",
    .laneResults = "Motor Lane Results",
    .runCount = "Simulation Run Times: ",
    .runCountEnd = " </td></tr>",
    .resultHeaders = {"Link", "Lane", "Flow(vph)", "Stopped Delay(sec/veh)", "LOS1",
                      "Total Delay(sec/veh)", "Queue length(m)", "Mean Speed(km/h)",
                      "Free-Flow Speed(km/h)", "LOS2"},
    .marksAnalysedLane = false,
    .cellsInEveryType = true,
    .noteRow = "",
    .chainResults = "The Results",
    .chain567 = "Link No.5 6 7",
    .chain8910 = "Link No.8 9 10",
    .travelSpeed = "Avg. Travel Speed: ",
    .freeSpeed = "Avg. Free Speed: ",
    .levelOfService = "Level of Service: ",
};

} // namespace english
