/*
 * Loads a page in a report view and then prints it, waiting up to two minutes for each signal.
 */
#include "web_print.h"

#include "platform/report_view.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

void LoadAndPrint(platform::ReportView &view, const QString &page, QPrinter &printer) {
  view.resize(900, 700);
  view.show();
  QSignalSpy loaded(&view, &platform::ReportView::Loaded);
  view.Navigate(page);
  ASSERT_TRUE(loaded.wait(120000)) << "the page did not load";
  ASSERT_TRUE(loaded.first().first().toBool());

  QSignalSpy printed(&view, &platform::ReportView::Printed);
  view.Print(&printer);
  // The count is checked first because Printed may already have fired inside Print, and wait would
  // then block for a second signal.
  ASSERT_TRUE(printed.count() > 0 || printed.wait(120000)) << "printing did not finish";
  ASSERT_TRUE(printed.first().first().toBool());
}
