#pragma once
// The services the windows of the desktop program use, handed down from the program's start
// (or from a test, with its stand-ins).

#include "platform/browser_view.h"
#include "platform/open_file.h"
#include "platform/paths.h"
#include "platform/report_view.h"

#include <functional>

class AnalysisWindow;
class Frame;

namespace platform {
class Dialogs;
class DisplayMode;
class Help;
} // namespace platform

struct Services {
  platform::Dialogs &dialogs;
  platform::Help &help;
  platform::DisplayMode &display;
  platform::Paths paths;
  platform::ReportViewFactory reportViews;
  // Creates an analysis window of a kind (0 operational, 1 planning and design, 2 planning) as
  // a child of the main window; nullptr for a kind it does not know.
  std::function<AnalysisWindow *(Frame &, int kind)> makeAnalysisWindow;
  // Opens a file that is no project with the program the desktop chooses for it; false when the
  // desktop has none.
  std::function<bool(const QString &path)> openFile = platform::OpenWithDesktop;
  platform::BrowserViewFactory browserViews = platform::MakeWebBrowserView;
};
