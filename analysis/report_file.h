// The page file of a window in the report folder: named after the local time at which the window
// was created, created empty then, and rewritten whole by every report. The folder itself (its
// place, its privacy, emptying it at start) belongs to the platform layer.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace analysis {

struct ClockTime {
  int hour;
  int minute;
  int second;
};

// Seconds, minutes and hours without leading zeros, then ".htm": 10:05:07 gives "7510.htm".
std::string ReportFileName(ClockTime time);

// The page's path, and the message of the error box when it could not be created or written.
struct ReportFileResult {
  std::filesystem::path path;
  std::string error;
  bool ok() const { return error.empty(); }
};

// Creates the page of a new window empty in `folder`. The name is the time's; a name that is
// already taken (the page of another window, or of the data check) moves the time on by one
// second until a free name is found, so that no two windows share a page. A page is never created
// through an existing link. When creation fails, `path` is the name of the time itself.
ReportFileResult CreateReportFile(const std::filesystem::path &folder, ClockTime time);

// Rewrites the page whole with `page`. Never writes through a link at the page's place.
ReportFileResult WriteReportFile(const std::filesystem::path &path, std::string_view page);

} // namespace analysis
