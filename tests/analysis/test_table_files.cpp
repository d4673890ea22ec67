#include "analysis/table_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace analysis {
namespace {

namespace fs = std::filesystem;

// A folder of its own per test, removed afterwards.
class TableFiles : public testing::Test {
protected:
  void SetUp() override {
    const auto *info = testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::temp_directory_path() /
           (std::string("table_files_") + info->name() + "_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path write(const std::string &name, const std::string &content) {
    const fs::path path = dir_ / name;
    std::ofstream(path, std::ios::binary) << content;
    return path;
  }

  fs::path dir_;
};

// "1 2 3 ... n" with `perLine` numbers on each line and `eol` between lines.
std::string numbers(int n, int perLine, const std::string &eol) {
  std::string s;
  for (int i = 1; i <= n; ++i)
    s += std::to_string(i) + (i % perLine == 0 ? eol : std::string(" "));
  return s;
}

TEST_F(TableFiles, ReadsRowAfterRowWhateverTheLayout) {
  const TableLoad oneLine = LoadTable(TableFile::DriveTime, write("a.ini", numbers(70, 70, "\n")));
  const TableLoad lines = LoadTable(TableFile::DriveTime, write("b.ini", numbers(70, 7, "\n")));
  const TableLoad crlf = LoadTable(TableFile::DriveTime, write("c.ini", numbers(70, 5, "\r\n")));
  for (const TableLoad *t : {&oneLine, &lines, &crlf}) {
    ASSERT_TRUE(t->ok()) << t->message;
    ASSERT_EQ(t->table.rows(), 10);
    ASSERT_EQ(t->table.cols(), 7);
    for (int r = 0; r < 10; ++r)
      for (int c = 0; c < 7; ++c)
        EXPECT_EQ(t->table.at(r, c), static_cast<float>(r * 7 + c + 1));
  }
}

} // namespace
} // namespace analysis
