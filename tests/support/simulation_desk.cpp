/*
 * Test helpers that set up a desktop program with seeded templates, replace its simulation engine
 * with a shell script, and read back the boxes and result cells a run produced. InstallEngine
 * writes the script that Run simulation executes, so it must be called before each triggered run.
 * ExpectEveryStopLineShown repeats clear, install, trigger and box check once per stop text.
 */
#include "simulation_desk.h"

#include "engine_stop_texts.h"

#include "analysis/result_grid.h"
#include "platform/radio_group.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <gtest/gtest.h>

QByteArray ReadFile(const QString &path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteFile(const QString &path, const QByteArray &text) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(text);
}

SimulationDesk::SimulationDesk(bool english, const QString &templates)
    : world(TestEdition(english)) {
  const QString seed = world.ShareFolder() + "/QARN/";
  QDir().mkpath(seed);
  // QFile::copy does not overwrite, so templates already present in the share folder stay as they
  // are.
  for (const char *name : {"motor1.txt", "motor2.txt"})
    QFile::copy(templates + "/" + name, seed + name);
}

TChiForm &SimulationDesk::Open(int analysisType, bool planningDesign) {
  world.Start();
  TChiForm &w = planningDesign ? world.NewPlanningDesignWindow() : world.NewWindow();
  w.radgro_analysis->SetItemIndex(analysisType);
  // Forgets the boxes shown while starting, so BoxTexts sees only what the test itself causes.
  world.dialogs.Clear();
  return w;
}

QString SimulationDesk::DataFile(const char *name) const {
  return world.MakePaths().AppDataFilePath(name);
}

void SimulationDesk::InstallEngine(const QString &report, const QByteArray &console,
                                   int exitStatus) {
  QByteArray script = "#!/bin/sh\ncp komb.txt komb.seen\n";
  if (!report.isEmpty())
    script += "cp '" + report.toUtf8() + "' kombout.txt\n";
  // The console text goes inside printf's single-quoted format, so a literal backslash-n in it
  // becomes a line break in the engine's output.
  script += "printf '" + console + "'\nexit " + QByteArray::number(exitStatus) + "\n";
  const QString engine = DataFile(world.edition.engine.program);
  WriteFile(engine, script);
  // Owner execute permission lets the program run the script as its engine.
  QFile::setPermissions(engine, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

std::vector<QString> SimulationDesk::BoxTexts() const {
  std::vector<QString> texts;
  for (const auto &box : world.dialogs.Boxes())
    texts.push_back(box.text);
  return texts;
}

void SimulationDesk::ExpectEveryStopLineShown(TChiForm &w, const QString &noResults) {
  for (const auto &stop : test_support::kStopsWithoutErrorWord) {
    SCOPED_TRACE(stop.front());
    // Backslash-n stays literal here for printf to expand, while the expected box text built in
    // shown uses real line breaks.
    QByteArray console = "  metric unit is used\\n ****CASE=           1\\n"
                         "   Simulation Time=         100\\n";
    QString shown = noResults;
    for (const std::string &line : stop) {
      console += QByteArray::fromStdString(line) + "\\n";
      shown += "\n" + QString::fromStdString(line);
    }
    world.dialogs.Clear();
    InstallEngine("", console, 1);
    w.SExe->trigger();
    EXPECT_EQ(BoxTexts(), std::vector<QString>{shown});
  }
}

QString SimulationDesk::Cell(const TChiForm &w, int row, int column) {
  // The grid is row-major, so row 2, column 1 is entry 2 * kResultColumns + 1; a null label gives
  // an empty string.
  const QLabel *cell = w.ResultGrid[row * analysis::kResultColumns + column];
  return cell ? cell->text() : QString();
}
