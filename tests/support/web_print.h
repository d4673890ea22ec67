#pragma once
// A page printed through the program's real web view, as File > Print prints a report.

class QPrinter;
class QString;

namespace platform {
class ReportView;
}

// Shows the page in the view and prints it on the printer; a page that does not load, or a print
// job that does not end well, fails the test.
void LoadAndPrint(platform::ReportView &view, const QString &page, QPrinter &printer);
