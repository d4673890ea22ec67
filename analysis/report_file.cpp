/*
 * Creates and rewrites a window's report page with POSIX calls. openPage opens write-only without
 * following a link at the final path component, with owner-only permissions, and retries on EINTR.
 * CreateReportFile steps forward one second at a time from the given time until an exclusive
 * create succeeds. WriteReportFile truncates the page and writes it whole, treating a failed close
 * as a failed write. Both return the path along with a message that is empty on success.
 */
#include "analysis/report_file.h"
#include "texts/messages.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace analysis {

namespace {

constexpr int kSecondsPerDay = 24 * 60 * 60;

ClockTime secondLater(ClockTime t) {
  // Wraps at midnight: 23:59:59 gives 86400 % 86400 = 0, which is 00:00:00.
  const int s = (t.hour * 3600 + t.minute * 60 + t.second + 1) % kSecondsPerDay;
  return {s / 3600, s / 60 % 60, s % 60};
}

// Opens a page for writing only, never through a link, readable by the user alone.
int openPage(const std::filesystem::path &path, int flags) {
  int fd;
  do {
    fd = ::open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC | flags, 0600);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

bool writeAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0 && errno == EINTR)
      continue;
    // A short write loops to write the rest, and a write of zero bytes counts as a failure so the
    // loop cannot spin forever.
    if (n <= 0)
      return false;
    text.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

} // namespace

std::string ReportFileName(ClockTime time) {
  return std::to_string(time.second) + std::to_string(time.minute) + std::to_string(time.hour) +
         ".htm";
}

ReportFileResult CreateReportFile(const std::filesystem::path &folder, ClockTime time) {
  // Names repeat within a day (03:12:01 and 03:02:11 are both 1123.htm), so a day of seconds
  // tries every name there is.
  ClockTime t = time;
  for (int tries = 0; tries < kSecondsPerDay; ++tries, t = secondLater(t)) {
    const std::filesystem::path path = folder / ReportFileName(t);
    const int fd = openPage(path, O_CREAT | O_EXCL);
    if (fd >= 0) {
      ::close(fd);
      return {path, {}};
    }
    // Any error other than a taken name stops the search at once, because trying other names would
    // meet the same error.
    if (errno != EEXIST)
      break;
  }
  // The failure message names the path for the original time, not the last one tried.
  const std::filesystem::path path = folder / ReportFileName(time);
  return {path, texts::Message("msg.ReportNotCreated", {path.string()})};
}

ReportFileResult WriteReportFile(const std::filesystem::path &path, std::string_view page) {
  const int fd = openPage(path, O_CREAT | O_TRUNC);
  bool written = fd >= 0 && writeAll(fd, page);
  // A failed close can mean buffered data never reached the file, so it fails the write as well.
  if (fd >= 0 && ::close(fd) != 0)
    written = false;
  if (!written)
    return {path, texts::Message("msg.ReportNotWritten", {path.string()})};
  return {path, {}};
}

} // namespace analysis
