/*
 * Tests LoadTable, which reads a table's numbers as one stream of whitespace-separated tokens and
 * fills cells row by row, and returns a status, a message and a table of the file's fixed size.
 * Each TableFile kind has its own shape and its own messages. A missing, short or malformed file
 * still yields that full shape, with zeros in every unread cell. The last tests read the shipped
 * data files and check Table's bounds.
 */
#include "analysis/table_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace analysis {
namespace {

namespace fs = std::filesystem;

// A folder of its own per test, removed afterwards.
class TableFiles : public testing::Test {
protected:
  // The test name plus the process id keeps the folders of parallel test processes apart.
  void SetUp() override {
    const auto *info = testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::temp_directory_path() /
           (std::string("table_files_") + info->name() + "_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path write(const std::string &name, const std::string &content) {
    const fs::path path = dir_ / name;
    // Binary mode writes "\r\n" byte for byte, so the CR LF cases reach the loader unchanged.
    std::ofstream(path, std::ios::binary) << content;
    return path;
  }

  fs::path dir_;
};

// "1 2 3 ... n" with `perLine` numbers on each line and `eol` between lines.
std::string numbers(int n, int perLine, const std::string &eol) {
  std::string s;
  // For example, numbers(5, 2, "\n") gives "1 2\n3 4\n5 " with a space after the last number.
  for (int i = 1; i <= n; ++i)
    s += std::to_string(i) + (i % perLine == 0 ? eol : std::string(" "));
  return s;
}

// The same 70 numbers as one line, as 7 per line and as 5 per CR LF line must fill the same 10 by
// 7 table.
TEST_F(TableFiles, ReadsRowAfterRowWhateverTheLayout) {
  const TableLoad oneLine = LoadTable(TableFile::DriveTime, write("a.ini", numbers(70, 70, "\n")));
  const TableLoad lines = LoadTable(TableFile::DriveTime, write("b.ini", numbers(70, 7, "\n")));
  const TableLoad crlf = LoadTable(TableFile::DriveTime, write("c.ini", numbers(70, 5, "\r\n")));
  for (const TableLoad *t : {&oneLine, &lines, &crlf}) {
    ASSERT_TRUE(t->ok()) << t->message;
    ASSERT_EQ(t->table.rows(), 10);
    ASSERT_EQ(t->table.cols(), 7);
    // Cell (r, c) holds r * 7 + c + 1, so (2, 3) holds 18.
    for (int r = 0; r < 10; ++r)
      for (int c = 0; c < 7; ++c)
        EXPECT_EQ(t->table.at(r, c), static_cast<float>(r * 7 + c + 1));
  }
}

TEST_F(TableFiles, IgnoresWhatFollowsTheLastCell) {
  // The Los table has 6 by 3 cells, so the 18 numbers fill it and the trailing "7 x", bad token
  // included, is never read.
  const TableLoad t = LoadTable(TableFile::Los, write("los.ini", numbers(18, 3, "\n") + "7 x\n"));
  ASSERT_TRUE(t.ok()) << t.message;
  EXPECT_EQ(t.table.at(5, 2), 18.0f);
}

TEST_F(TableFiles, ReadsTheNumberSyntaxOfAFloatExtraction) {
  // The 14 tokens fill the 7 by 2 Fg table exactly: signs, a leading or trailing point, exponents
  // in either case, and tabs or CR LF between them.
  const TableLoad t = LoadTable(
      TableFile::Fg, write("fg.ini", "\xEF\xBB\xBF-6 +1.03\t.5 2.\r\n1e2 -2.5E-1 0 0 0 0 0 0 0 0"));
  ASSERT_TRUE(t.ok()) << t.message;
  EXPECT_EQ(t.table.at(0, 0), -6.0f);
  EXPECT_EQ(t.table.at(0, 1), 1.03f);
  EXPECT_EQ(t.table.at(1, 0), 0.5f);
  EXPECT_EQ(t.table.at(1, 1), 2.0f);
  EXPECT_EQ(t.table.at(2, 0), 100.0f);
  EXPECT_EQ(t.table.at(2, 1), -0.25f);
}

// Each kind has its own message, and several kinds share one text.
TEST_F(TableFiles, MissingFileGivesItsMessageAndAZeroTable) {
  struct Case {
    TableFile file;
    const char *message;
    int rows;
    int cols;
  };
  const Case cases[] = {
      {TableFile::DriveTime, "找不到DriveTime.ini檔", 10, 7},
      {TableFile::Los, "找不到RQFlos.ini檔", 6, 3},
      {TableFile::Matching, "找不到相關ini檔", 7, 11},
      {TableFile::Fg, "找不到相關ini檔", 7, 2},
      {TableFile::Sf, "找不到SF.ini檔", 11, 11},
  };
  for (const Case &c : cases) {
    // Not found at start (empty path), gone since, or a folder in its place.
    for (const fs::path &path : {fs::path(), dir_ / "gone.ini", dir_}) {
      // The empty path, a file that does not exist and a directory must all give Missing rather
      // than an error.
      const TableLoad t = LoadTable(c.file, path);
      EXPECT_EQ(t.status, TableStatus::Missing) << path;
      EXPECT_EQ(t.message, c.message);
      ASSERT_EQ(t.table.rows(), c.rows);
      ASSERT_EQ(t.table.cols(), c.cols);
      // The last cell is in range and zero, so the table has its full shape.
      EXPECT_EQ(t.table.at(c.rows - 1, c.cols - 1), 0.0f);
    }
  }
}

TEST_F(TableFiles, ShortFileKeepsWhatItHasAndSaysHowMuch) {
  for (const char *eol : {"\n", "\r\n"}) {
    // Twelve of the 18 Los cells are filled: rows 0 to 3 hold 1 to 12 and rows 4 and 5 stay zero.
    const TableLoad t = LoadTable(TableFile::Los, write("los.ini", numbers(12, 3, eol)));
    EXPECT_EQ(t.status, TableStatus::Short);
    EXPECT_EQ(t.message, "RQFlos.ini檔的數值不足：需要18個，只讀到12個");
    EXPECT_EQ(t.table.at(3, 2), 12.0f);
    EXPECT_EQ(t.table.at(4, 0), 0.0f);
    EXPECT_EQ(t.table.at(5, 2), 0.0f);
  }
  // An empty file is Short rather than Missing: it exists, and 0 of the 121 Sf values were read.
  const TableLoad empty = LoadTable(TableFile::Sf, write("sf.ini", ""));
  EXPECT_EQ(empty.status, TableStatus::Short);
  EXPECT_EQ(empty.message, "RQFsf.ini檔的數值不足：需要121個，只讀到0個");
}

TEST_F(TableFiles, MalformedNumberStopsTheReading) {
  struct Case {
    const char *content;
    const char *token;
    int cellsRead;
  };
  // cellsRead counts the good tokens before the bad one: in "1 2,5 3" it is 1, since "2,5" is the
  // second token. Hex, infinities, NaN, float overflow such as 1e39, trailing letters and doubled
  // signs are all refused.
  const Case cases[] = {
      {"1 2 abc 4", "abc", 2}, {"1 2,5 3", "2,5", 1},   {"inf 1", "inf", 0}, {"1 nan", "nan", 1},
      {"1e39 2", "1e39", 0},   {"1 2 3x", "3x", 2},     {"0x10", "0x10", 0}, {"-inf", "-inf", 0},
      {"1 +-1", "+-1", 1},     {"1 2 -nan", "-nan", 2}, {"- 1", "-", 0},
  };
  for (const Case &c : cases) {
    const TableLoad t = LoadTable(TableFile::Fg, write("fg.ini", c.content));
    EXPECT_EQ(t.status, TableStatus::Malformed) << c.content;
    // The message counts tokens from one, so the bad token's position is cellsRead + 1.
    EXPECT_EQ(t.message, "RQFfg.ini檔的第" + std::to_string(c.cellsRead + 1) + "個數值「" +
                             c.token + "」無法讀取");
    // With 2 columns, token i goes to row i / 2 and column i % 2. Cells read before the bad token
    // keep their values, and the rest stay zero.
    for (int i = 0; i < 14; ++i)
      EXPECT_EQ(t.table.at(i / 2, i % 2), i < c.cellsRead ? float(i + 1) : 0.0f) << c.content;
  }
}

TEST_F(TableFiles, EndlessRunOfBytesIsCutShort) {
  // One token of a million digits: it is Malformed, and the message stays under 200 bytes, so it
  // cannot quote the token whole.
  const TableLoad t = LoadTable(TableFile::Los, write("los.ini", std::string(1 << 20, '7')));
  EXPECT_EQ(t.status, TableStatus::Malformed);
  EXPECT_LT(t.message.size(), 200u);
}

TEST(ShippedTableFiles, LoadWhole) {
  for (TableFile file : kTableFiles) {
    // SHIPPED_DATA_DIR is set by the build, and every kind in kTableFiles must load with an ok
    // status.
    const TableLoad t = LoadTable(file, fs::path(SHIPPED_DATA_DIR) / tableFileInfo(file).fileName);
    EXPECT_TRUE(t.ok()) << t.message;
  }
}

// The planning window's captions before its first computation are the bounds of the urban
// level C row (area type 0, level 2: row 8).
TEST(ShippedTableFiles, ServiceFlowsHoldTheWidthsAndTheUrbanLevelCBounds) {
  const TableLoad sf = LoadTable(TableFile::Sf, fs::path(SHIPPED_DATA_DIR) / "RQFsf.ini");
  const float bounds[] = {2370, 2610, 2850, 3090, 3330, 3560, 3800, 4040, 4280, 4510};
  for (int c = 1; c <= 10; ++c) {
    // Row 0 holds the widths: column 1 holds 2.0 and column 10 holds 6.5.
    EXPECT_EQ(sf.table.at(0, c), 1.5f + 0.5f * c);
    EXPECT_EQ(sf.table.at(8, c), bounds[c - 1]);
  }
  for (int r = 1; r <= 10; ++r) {
    // Column 0 runs 0 to 4 twice over rows 1 to 10, so row 8 holds 2. Along each row, columns 1 to
    // 10 must rise strictly.
    EXPECT_EQ(sf.table.at(r, 0), float((r - 1) % 5)) << r;
    for (int c = 2; c <= 10; ++c)
      EXPECT_LT(sf.table.at(r, c - 1), sf.table.at(r, c)) << r << ' ' << c;
  }
}

TEST(Table, RefusesCellsOutsideIt) {
  // A 2 by 3 table allows rows 0 to 1 and columns 0 to 2. Both at and set throw std::out_of_range
  // for an index equal to the size or below zero.
  Table t(2, 3);
  EXPECT_THROW(t.at(2, 0), std::out_of_range);
  EXPECT_THROW(t.at(0, 3), std::out_of_range);
  EXPECT_THROW(t.at(-1, 0), std::out_of_range);
  EXPECT_THROW(t.set(0, -1, 1), std::out_of_range);
}

} // namespace
} // namespace analysis
