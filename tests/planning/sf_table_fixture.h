#pragma once
// A service-flow table of the tests' own: widths 2.0 to 6.5 in row 0, the example bounds 2370 to
// 4510 in the urban level-C row (row 8), and every other level row the example row shifted by
// 100 vph per level step, suburban and rural rows 500 vph below the urban ones.

#include "planning/demand_flow.h"

#include <sstream>
#include <string>

inline constexpr float kExampleRow[planning::kBands] = {2370, 2610, 2850, 3090, 3330,
                                                        3560, 3800, 4040, 4280, 4510};

inline planning::SfTable FixtureSfTable() {
  planning::SfTable table(planning::kSfRows, planning::kSfRows);
  for (int column = 1; column <= planning::kBands; ++column)
    table.set(0, column, 2.0f + 0.5f * (column - 1));
  for (int row = 1; row < planning::kSfRows; ++row) {
    const int level = (row - 1) % 5;
    const float shift = 100.0f * (level - 2) - (row <= 5 ? 500.0f : 0.0f);
    table.set(row, 0, static_cast<float>(level));
    for (int column = 1; column <= planning::kBands; ++column)
      table.set(row, column, kExampleRow[column - 1] + shift);
  }
  return table;
}

// The same table as the text of an RQFsf.ini file.
inline std::string FixtureSfFile() {
  const planning::SfTable table = FixtureSfTable();
  std::ostringstream out;
  for (int row = 0; row < planning::kSfRows; ++row) {
    for (int column = 0; column < planning::kSfRows; ++column)
      out << table.at(row, column) << (column + 1 < planning::kSfRows ? " " : "\n");
  }
  return out.str();
}
