/*
 * Tests how report pages are named, created and written. ReportFileName joins seconds, minutes and
 * hours without padding. CreateReportFile makes an empty page in a folder, readable and writable
 * only by its owner, and steps the time on by seconds past names already present. WriteReportFile
 * replaces a page's contents, never through a link, and both functions put the file's path into
 * their failure text. Each fixture test works in a fresh temporary folder named after the test and
 * the process.
 */
#include "analysis/report_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace analysis {
namespace {

namespace fs = std::filesystem;

// ClockTime holds hours, minutes and seconds. The name joins seconds, minutes and hours unpadded,
// so 10:05:07 gives 7510, and both 03:12:01 and 03:02:11 give 1123.
TEST(ReportFileName, SecondsMinutesHoursUnpadded) {
  const struct {
    ClockTime time;
    const char *name;
  } cases[] = {
      {{10, 5, 7}, "7510.htm"}, {{0, 0, 0}, "000.htm"},   {{23, 59, 59}, "595923.htm"},
      {{3, 12, 1}, "1123.htm"}, {{3, 2, 11}, "1123.htm"}, {{12, 30, 0}, "03012.htm"},
  };
  for (const auto &c : cases)
    EXPECT_EQ(ReportFileName(c.time), c.name);
}

// A report folder of its own per test, removed afterwards.
class ReportFolder : public testing::Test {
protected:
  void SetUp() override {
    const auto *info = testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::temp_directory_path() /
           (std::string("report_file_") + info->name() + "_" + std::to_string(::getpid()));
    // Removing first clears a folder left by an earlier run with the same test name and process
    // id.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  static std::string read(const fs::path &path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  void write(const fs::path &path, const std::string &text) {
    std::ofstream(path, std::ios::binary) << text;
  }

  fs::path dir_;
};

TEST_F(ReportFolder, NewPageExistsEmptyAndPrivate) {
  const ReportFileResult page = CreateReportFile(dir_, {10, 5, 7});
  ASSERT_TRUE(page.ok()) << page.error;
  EXPECT_EQ(page.path, dir_ / "7510.htm");
  EXPECT_TRUE(fs::is_regular_file(page.path));
  EXPECT_EQ(fs::file_size(page.path), 0u);
  struct stat st {};
  ASSERT_EQ(::stat(page.path.c_str(), &st), 0);
  // Only the owner may read and write the new page.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// Two windows created in the same second, or at times whose digits run together alike, get
// pages of their own: the later one takes the next free second.
TEST_F(ReportFolder, TakenNamesMoveOnBySeconds) {
  EXPECT_EQ(CreateReportFile(dir_, {10, 5, 7}).path.filename(), "7510.htm");
  // Each call within the same second finds the earlier names taken and moves on to second 8, then
  // second 9.
  EXPECT_EQ(CreateReportFile(dir_, {10, 5, 7}).path.filename(), "8510.htm");
  EXPECT_EQ(CreateReportFile(dir_, {10, 5, 7}).path.filename(), "9510.htm");
  EXPECT_EQ(CreateReportFile(dir_, {3, 2, 11}).path.filename(), "1123.htm");
  // 03:02:11 already took 1123, so 03:12:01 moves on to 03:12:02, which is named 2123.
  EXPECT_EQ(CreateReportFile(dir_, {3, 12, 1}).path.filename(), "2123.htm");
  EXPECT_EQ(CreateReportFile(dir_, {23, 59, 59}).path.filename(), "595923.htm");
  // The second after 23:59:59 wraps to 00:00:00, which is named 000.
  EXPECT_EQ(CreateReportFile(dir_, {23, 59, 59}).path.filename(), "000.htm");
}

// A link at the page's place is never followed, neither at creation nor when writing.
TEST_F(ReportFolder, LinksAreNeverFollowed) {
  const fs::path target = dir_ / "elsewhere.txt";
  write(target, "keep");
  fs::create_symlink(target, dir_ / "7510.htm");
  // The link occupies 7510.htm, so creation counts that name as taken and moves on.
  const ReportFileResult page = CreateReportFile(dir_, {10, 5, 7});
  ASSERT_TRUE(page.ok()) << page.error;
  EXPECT_EQ(page.path.filename(), "8510.htm");

  const ReportFileResult written = WriteReportFile(dir_ / "7510.htm", "<html>");
  EXPECT_FALSE(written.ok());
  // Writing through the link fails, and the file it points to keeps its text.
  EXPECT_EQ(read(target), "keep");
}

TEST_F(ReportFolder, WriteReplacesThePageWhole) {
  const ReportFileResult page = CreateReportFile(dir_, {0, 0, 0});
  // The older, longer contents show that writing truncates the page rather than overwriting it in
  // place.
  write(page.path, "an older and longer page");
  const std::string text = "<html>\n頁面\t\n";
  const ReportFileResult written = WriteReportFile(page.path, text);
  ASSERT_TRUE(written.ok()) << written.error;
  EXPECT_EQ(read(page.path), text);
}

// The failure names the file so that the window can say which page was not written.
TEST_F(ReportFolder, FailuresNameTheFile) {
  const fs::path missing = dir_ / "gone";
  const ReportFileResult created = CreateReportFile(missing, {10, 5, 7});
  EXPECT_FALSE(created.ok());
  EXPECT_EQ(created.path, missing / "7510.htm");
  EXPECT_EQ(created.error, "無法建立報表檔：" + (missing / "7510.htm").string());

  const ReportFileResult written = WriteReportFile(created.path, "<html>");
  EXPECT_FALSE(written.ok());
  EXPECT_EQ(written.error, "無法寫入報表檔：" + (missing / "7510.htm").string());

  // A folder at the page's path also makes the write fail.
  fs::create_directory(dir_ / "7510.htm");
  EXPECT_FALSE(WriteReportFile(dir_ / "7510.htm", "<html>").ok());
}

} // namespace
} // namespace analysis
