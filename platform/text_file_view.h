#pragma once
// A text file shown read-only in a window of the program. The engine's files are always shown
// here: the desktop's program for text files may be one that cannot start (a terminal editor),
// and the desktop reports success as soon as its opener runs.

class QPlainTextEdit;
class QString;
class QWidget;

namespace platform {

// Shows the file in a window of owner (gone with it): the window already showing that file,
// read again and raised, or a new one. nullptr when the file cannot be read.
QPlainTextEdit *ShowTextFile(QWidget *owner, const QString &path);

} // namespace platform
