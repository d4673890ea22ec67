#pragma once
// Pictures of the toolbar buttons that the style has none for, drawn in a few strokes.

#include <QIcon>

namespace glyphs {

QIcon Cut();
QIcon Copy();
QIcon Paste();
QIcon Print();
QIcon Undo();
QIcon TileVertically();
QIcon Cascade();
QIcon Arrange();

} // namespace glyphs
