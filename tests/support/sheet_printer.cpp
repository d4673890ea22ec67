/*
 * Renders print jobs into in-memory images: BeginJob adds a white sheet the size of the full page
 * and points the painter at it, NextPage closes that sheet and opens another, and EndJob closes
 * the last.
 */
#include "sheet_printer.h"

#include <QPageLayout>
#include <QPainter>

SheetPrinter::SheetPrinter(const QPageLayout &layout, int resolution)
    : CustomPrinter(layout, resolution) {}

bool SheetPrinter::BeginJob(QPainter &painter) {
  const QPageLayout layout = pageLayout();
  sheets_.emplace_back(layout.fullRectPixels(resolution()).size(), QImage::Format_RGB32);
  sheets_.back().fill(Qt::white);
  if (!painter.begin(&sheets_.back()))
    return false;
  const QRect area = layout.paintRectPixels(resolution());
  // The painting origin moves to the corner of the printable area, and a window of the same size
  // keeps one painting unit per pixel.
  painter.setViewport(area);
  painter.setWindow(QRect(QPoint(), area.size()));
  return true;
}

bool SheetPrinter::NextPage(QPainter &painter) { return painter.end() && BeginJob(painter); }

bool SheetPrinter::EndJob(QPainter &painter) { return painter.end(); }
