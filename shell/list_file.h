#pragma once
// The list files of the program (the recent projects of the start dialog): up to ten paths, each
// ending in "?", the last in "??", separated by any white space. A path with blanks comes back
// with single blanks.

#include <QString>
#include <QStringList>

// The entries of the file at path, at most ten; none when the file does not exist.
QStringList ReadListFile(const QString &path);

// The paths ordered by their files' last-write times, newest first, to the second; paths of
// equal times, and paths whose files are gone (last), keep their order.
QStringList SortedByFileTime(QStringList paths);
