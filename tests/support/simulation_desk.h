#pragma once
// A desktop program set up for Run simulation: its share folder holds the edition's templates,
// which the program copies into the user's empty data folder at start, and each test writes the
// engine of the data folder as a small script, so that it decides what the engine writes and
// how it ends.

#include "desktop_world.h"

#include <QByteArray>
#include <QString>

#include <vector>

// A whole file; empty when it cannot be read.
QByteArray ReadFile(const QString &path);
void WriteFile(const QString &path, const QByteArray &text);

class SimulationDesk {
public:
  // `templates`: the folder of the edition's motor1.txt and motor2.txt.
  SimulationDesk(bool english, const QString &templates);

  // A started program with a new operational or planning-and-design window of that analysis
  // type; the boxes shown so far are forgotten.
  TChiForm &Open(int analysisType, bool planningDesign = false);

  QString DataFile(const char *name) const;

  // The edition's engine in the data folder: copies `report` to kombout.txt unless it is empty,
  // keeps the komb.txt it found as komb.seen, writes `console` and ends with `exitStatus`.
  void InstallEngine(const QString &report, const QByteArray &console = "", int exitStatus = 0);

  // The texts of the boxes shown, in order.
  std::vector<QString> BoxTexts() const;

  // Runs the window's simulation with an engine that stops with each of its stop texts that do
  // not begin with ERROR, after its progress lines: each run shows one box, `noResults` and then
  // every line of the stop text, without the progress lines.
  void ExpectEveryStopLineShown(TChiForm &w, const QString &noResults);

  // The text of a cell of the results grid; empty for a cell no report has filled.
  static QString Cell(const TChiForm &w, int row, int column);

  DesktopWorld world;
};
