#pragma once
// A desktop program with the tests' own service-flow table and a planning window open in it.

#include "desktop_world.h"
#include "platform/report_view.h"
#include "sf_table_fixture.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

class PlanningWindowTest : public testing::Test {
protected:
  void SetUp() override {
    QDir().mkpath(world.UserDataFolder() + "/QARN");
    WriteStartFile("RQFsf.ini", FixtureSfFile());
    world.Start();
    window = &world.NewPlanningWindow();
    world.main().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&world.main()));
  }
  void WriteStartFile(const QString &name, const std::string &text) {
    QFile file(world.StartFolder() + "/" + name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text.data(), static_cast<qint64>(text.size()));
  }
  TChiForm2 &w() { return *window; }
  int Reports() {
    return static_cast<platform::RecordingReportView *>(w().CppWeb)->NavigationCount();
  }
  // Types a text over an edit's text as the user does, then commits it with Enter.
  void Type(QLineEdit *edit, const QString &text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text.isEmpty() ? QString() : text);
    if (text.isEmpty())
      QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClick(edit, Qt::Key_Return);
  }
  QString Page() {
    QFile page(w().ReportFile);
    page.open(QIODevice::ReadOnly);
    return QString::fromUtf8(page.readAll());
  }

  DesktopWorld world{TestEdition(false)};
  TChiForm2 *window = nullptr;
};
