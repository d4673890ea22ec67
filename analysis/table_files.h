// The table files that ship with the program (RQFDriveTime.ini, RQFlos.ini, RQFmatching.ini,
// RQFfg.ini, RQFsf.ini): plain lists of decimal numbers separated by any white space, read row
// after row into a table of single-precision values.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace analysis {

enum class TableFile { DriveTime, Los, Matching, Fg, Sf };

// The files in the order the main window looks them up at start.
inline constexpr TableFile kTableFiles[] = {TableFile::DriveTime, TableFile::Los,
                                            TableFile::Matching, TableFile::Fg, TableFile::Sf};

struct TableFileInfo {
  const char *fileName; // "RQFDriveTime.ini", ...
  int rows;
  int cols;
  const char *missingMessage; // the error box's text when the file cannot be opened
};

const TableFileInfo &tableFileInfo(TableFile file);

// rows x cols values; row r, column c is at(r, c). Cells a file did not supply hold 0.
class Table {
public:
  Table(int rows, int cols);
  int rows() const { return rows_; }
  int cols() const { return cols_; }
  float at(int row, int col) const;        // throws std::out_of_range outside the table
  void set(int row, int col, float value); // throws std::out_of_range outside the table

private:
  int rows_;
  int cols_;
  std::vector<float> cells_;
};

enum class TableStatus {
  Ok,        // every cell read
  Missing,   // no path, or the file cannot be opened
  Short,     // the file ends before the last cell
  Malformed, // a token that is not a number (or not a single-precision one)
};

// A loaded table, always of the file's shape; when status is not Ok, `message` is the text of
// the error box and the cells from the first one not read on hold 0.
struct TableLoad {
  Table table;
  TableStatus status = TableStatus::Ok;
  std::string message;
  bool ok() const { return status == TableStatus::Ok; }
};

// Reads the table file at `path` (empty when it was not found at start).
TableLoad LoadTable(TableFile file, const std::filesystem::path &path);

} // namespace analysis
