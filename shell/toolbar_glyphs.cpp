/*
 * Draws each toolbar picture into a 20 by 20 transparent pixmap, using one shared painter setup of
 * the ink pen and the white fill, which each glyph's strokes may change.
 */
#include "shell/toolbar_glyphs.h"

#include <QPainter>
#include <QPainterPath>

#include <functional>

namespace glyphs {

namespace {

const QColor kInk(0, 64, 128);
const QColor kPaper(255, 255, 255);

QIcon Draw(const std::function<void(QPainter &)> &strokes) {
  QPixmap pixmap(20, 20);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  // The pen and brush set here are the defaults every glyph starts from. Paste and Print set
  // kPaper back after a coloured shape, so that the shapes after it are white again.
  painter.setPen(QPen(kInk, 1.2));
  painter.setBrush(kPaper);
  strokes(painter);
  return QIcon(pixmap);
}

} // namespace

QIcon Cut() {
  return Draw([](QPainter &p) {
    p.drawLine(5, 2, 13, 13);
    p.drawLine(15, 2, 7, 13);
    p.drawEllipse(3, 12, 5, 5);
    p.drawEllipse(12, 12, 5, 5);
  });
}

QIcon Copy() {
  return Draw([](QPainter &p) {
    p.drawRect(3, 3, 9, 11);
    // The shapes are filled, so the later rectangle covers the overlap with the earlier one and
    // appears in front of it.
    p.drawRect(8, 7, 9, 11);
  });
}

QIcon Paste() {
  return Draw([](QPainter &p) {
    p.setBrush(QColor(210, 170, 110));
    p.drawRect(3, 4, 12, 14);
    p.setBrush(kPaper);
    p.drawRect(6, 2, 6, 4);
    p.drawRect(9, 9, 8, 9);
  });
}

QIcon Print() {
  return Draw([](QPainter &p) {
    p.drawRect(6, 2, 8, 6);
    p.setBrush(QColor(190, 190, 190));
    p.drawRect(2, 8, 16, 7);
    p.setBrush(kPaper);
    p.drawRect(6, 12, 8, 6);
  });
}

QIcon Undo() {
  return Draw([](QPainter &p) {
    // With no brush the open curve is only stroked, not filled as a closed shape. The ink brush
    // set afterwards fills the arrowhead solid.
    p.setBrush(Qt::NoBrush);
    QPainterPath arc;
    arc.moveTo(5, 8);
    arc.cubicTo(10, 3, 18, 6, 15, 15);
    p.drawPath(arc);
    p.setBrush(kInk);
    p.drawPolygon(QPolygon({QPoint(2, 8), QPoint(8, 4), QPoint(8, 11)}));
  });
}

QIcon TileVertically() {
  return Draw([](QPainter &p) {
    p.drawRect(2, 3, 7, 14);
    p.drawRect(11, 3, 7, 14);
  });
}

QIcon Cascade() {
  return Draw([](QPainter &p) {
    p.drawRect(2, 2, 10, 8);
    p.drawRect(5, 6, 10, 8);
    p.drawRect(8, 10, 10, 8);
  });
}

QIcon Arrange() {
  return Draw([](QPainter &p) {
    p.drawRect(1, 13, 5, 4);
    p.drawRect(7, 13, 5, 4);
    p.drawRect(13, 13, 5, 4);
  });
}

} // namespace glyphs
