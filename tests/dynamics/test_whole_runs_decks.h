#pragma once
// Decks for whole executions: the shipped sample deck, the isolated four-leg intersection with
// a motorcycle lane (data/motor1.txt) and the two-signal arterial (data/motor2.txt), with their
// run count, periods and demand set by a test, and the checks every complete execution passes.

#include "control/line_writer.h"
#include "support/sample_deck.h"

#include <algorithm>
#include <cctype>
#include <map>

#ifndef DROVIK_ISOLATED_DECK
#error "DROVIK_ISOLATED_DECK must name data/motor1.txt"
#endif
#ifndef DROVIK_ARTERIAL_DECK
#error "DROVIK_ARTERIAL_DECK must name data/motor2.txt"
#endif

namespace drovik::testing {

inline Lines deckFile(const char *path) {
  std::ifstream in(path);
  Lines lines = loadDeck(in);
  EXPECT_FALSE(lines.empty()) << "cannot read " << path;
  return lines;
}

inline Lines isolatedDeck() { return deckFile(DROVIK_ISOLATED_DECK); }
// Two signals along the street with the motorcycle lane (links 5, 6, 7 and 8, 9, 10).
inline Lines arterialDeck() { return deckFile(DROVIK_ARTERIAL_DECK); }

// The deck with `runs` runs (model 1, metric, no echo) and two periods of the given lengths.
inline Lines withRuns(const Lines &deck, int runs, int period1, int period2) {
  return edited(deck, {{Edit::replace, {1}, card({1, 2, 0, runs, 1})},
                       {Edit::replace, {2}, card({2, period1, period2})}});
}

// Steps of one run: the two periods and the settling period.
inline int stepsPerRun(int period1, int period2) { return period1 + period2 + 300; }

inline std::string withoutCr(const std::string &line) {
  return !line.empty() && line.back() == '\r' ? line.substr(0, line.size() - 1) : line;
}

// What every complete execution shows: status 0, every step watched, no ERROR line anywhere,
// a report for each run and the summary over the runs.
inline void expectCompleteExecution(const EngineRun &run, int runs, int steps) {
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.steps, long(runs) * steps);
  expectNoErrorLine(run);
  int reports = 0;
  for (const std::string &line : run.report)
    reports += line.starts_with(" ****CASE=");
  EXPECT_EQ(reports, runs);
  if (runs >= 2) {
    const std::string sampleSize = "  Sample Size=" + fmtI(runs, FreeLine::kFreeIntWidth + 1);
    EXPECT_NE(std::find(run.report.begin(), run.report.end(), sampleSize), run.report.end());
  }
}

// The summary's lane rows as (link, lane) -> the row's ten values.
inline std::map<std::pair<int, int>, std::vector<std::string>> summaryRows(const Lines &report) {
  std::map<std::pair<int, int>, std::vector<std::string>> rows;
  auto at = std::find_if(report.begin(), report.end(), [](const std::string &l) {
    return l.find("Summary of LINK/LANE") != std::string::npos;
  });
  for (; at != report.end(); ++at) {
    if (at->find("IDs of Links") != std::string::npos)
      break;
    std::istringstream in(*at);
    std::vector<std::string> values;
    for (std::string v; in >> v;)
      values.push_back(v);
    if (values.size() == 10 && std::isdigit(static_cast<unsigned char>(values[0][0])))
      rows[{std::stoi(values[0]), std::stoi(values[1])}] = values;
  }
  return rows;
}

} // namespace drovik::testing
