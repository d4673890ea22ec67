/*
 * Loads the shipped table files. tableFileInfo gives each file's name, shape and missing-file
 * text. LoadTable opens the path, and readTable fills a zeroed Table in row order from white-space
 * separated tokens, stopping at the first missing or non-numeric token with a status and a
 * message. Every cell access goes through cellIndex's bounds check.
 */
#include "analysis/table_files.h"

#include "analysis/numbers.h"
#include "texts/messages.h"

#include <fstream>
#include <istream>
#include <optional>
#include <stdexcept>
#include <system_error>

namespace analysis {

// Each info is a function-local static, so the returned reference lives for the whole program; Sf
// is also the fallback for a value outside the enum.
const TableFileInfo &tableFileInfo(TableFile file) {
  static const TableFileInfo driveTime{"RQFDriveTime.ini", 10, 7, "找不到DriveTime.ini檔"};
  static const TableFileInfo los{"RQFlos.ini", 6, 3, "找不到RQFlos.ini檔"};
  static const TableFileInfo matching{"RQFmatching.ini", 7, 11, "找不到相關ini檔"};
  static const TableFileInfo fg{"RQFfg.ini", 7, 2, "找不到相關ini檔"};
  static const TableFileInfo sf{"RQFsf.ini", 11, 11, "找不到SF.ini檔"};
  switch (file) {
  case TableFile::DriveTime:
    return driveTime;
  case TableFile::Los:
    return los;
  case TableFile::Matching:
    return matching;
  case TableFile::Fg:
    return fg;
  case TableFile::Sf:
    break;
  }
  return sf;
}

Table::Table(int rows, int cols)
    : rows_(rows), cols_(cols), cells_(static_cast<std::size_t>(rows) * cols, 0.0f) {}

namespace {

// The check comes before the multiplication, so a negative row cannot wrap into a valid offset;
// row 2, col 1 of a 6x3 table gives 2*3+1 = 7.
std::size_t cellIndex(int row, int col, int rows, int cols) {
  if (row < 0 || row >= rows || col < 0 || col >= cols)
    throw std::out_of_range("table cell outside the table");
  return static_cast<std::size_t>(row) * cols + col;
}

} // namespace

float Table::at(int row, int col) const { return cells_[cellIndex(row, col, rows_, cols_)]; }

void Table::set(int row, int col, float value) {
  cells_[cellIndex(row, col, rows_, cols_)] = value;
}

namespace {

// Longer than any number a table holds; a longer run of non-blank bytes is no number.
constexpr std::size_t kMaxToken = 64;

bool isSpace(int c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// The next run of non-blank bytes, at most kMaxToken + 1 of them; empty at the end of the file.
std::string nextToken(std::istream &in) {
  std::streambuf &buf = *in.rdbuf();
  int c = buf.sgetc();
  while (c != std::char_traits<char>::eof() && isSpace(c))
    c = buf.snextc();
  std::string token;
  // Reading one byte past kMaxToken keeps an overlong run apart from a 64-byte one; the rest of
  // that run stays in the stream.
  while (c != std::char_traits<char>::eof() && !isSpace(c) && token.size() <= kMaxToken) {
    token += static_cast<char>(c);
    c = buf.snextc();
  }
  return token;
}

void skipByteOrderMark(std::istream &in) {
  static constexpr char bom[] = "\xEF\xBB\xBF";
  for (int i = 0; i < 3; ++i) {
    // peek returns the byte as a value from 0 to 255, so the mark's bytes are cast to unsigned
    // char to compare equal.
    if (in.peek() != static_cast<unsigned char>(bom[i]))
      return;
    in.get();
  }
}

TableLoad readTable(const TableFileInfo &info, std::istream &in) {
  TableLoad load{Table(info.rows, info.cols), TableStatus::Ok, {}};
  skipByteOrderMark(in);
  const int cells = info.rows * info.cols;
  for (int i = 0; i < cells; ++i) {
    const std::string token = nextToken(in);
    if (token.empty()) {
      load.status = TableStatus::Short;
      // The counts are the cells expected and the cells read: an Fg file (7x2) ending after 10
      // numbers gives "14" and "10", and cells 10 to 13 keep 0.
      load.message = texts::Message("msg.TableShort",
                                    {info.fileName, std::to_string(cells), std::to_string(i)});
      return load;
    }
    const std::optional<float> value = parseSingle(token);
    if (!value) {
      load.status = TableStatus::Malformed;
      load.message = texts::Message(
          "msg.TableMalformed", {info.fileName, std::to_string(i + 1), token.substr(0, kMaxToken)});
      return load;
    }
    // Row-major: in Matching (7x11) the thirteenth token, i = 12, goes to row 1, column 1.
    load.table.set(i / info.cols, i % info.cols, *value);
  }
  return load;
}

} // namespace

TableLoad LoadTable(TableFile file, const std::filesystem::path &path) {
  const TableFileInfo &info = tableFileInfo(file);
  std::error_code ec;
  std::ifstream in;
  // The error_code overload makes a missing path read as no directory without throwing; a
  // directory is never opened, so it gives Missing.
  if (!path.empty() && !std::filesystem::is_directory(path, ec))
    in.open(path, std::ios::binary);
  if (!in.is_open())
    return {Table(info.rows, info.cols), TableStatus::Missing, info.missingMessage};
  return readTable(info, in);
}

} // namespace analysis
