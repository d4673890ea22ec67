#pragma once
// A text file shown read-only in a window of the program, where the desktop has no program to
// open it with.

class QPlainTextEdit;
class QString;
class QWidget;

namespace platform {

// Opens a window of owner (gone with it) showing the file; false when the file cannot be read.
QPlainTextEdit *ShowTextFile(QWidget *owner, const QString &path);

} // namespace platform
