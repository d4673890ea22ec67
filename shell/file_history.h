#pragma once
// The file history: the last ten project files, newest first, and its list file hesklor.ini. The
// start dialog's recent list (trevnik.ini) is a list file of the same format, read and sorted
// by the same functions.
//
// A list file holds the entries in order, each a path followed by "?", a line end between
// entries and one more "?" after the last ("a?\nb??"); an empty list is an empty file. The reader
// takes white-space separated tokens up to one ending in "??", so a path comes back with single
// blanks where it had any run of white space; the history therefore takes only a path that comes
// back as it was written: no "?", tab or line end, no run of blanks, no blank at either end (such
// a file still opens, it just is not listed).

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

class FileHistory {
public:
  static constexpr int kSlots = 10;

  // The entries of a list file's bytes (UTF-8, or Big5 from older systems); the first ten,
  // empty entries left out.
  static QStringList ParseList(const QByteArray &bytes);
  // The entries of the list file at path; none when it cannot be read.
  static QStringList ReadList(const QString &path);
  // The list as the Exit command writes it: every entry.
  static QByteArray FormatExitList(const QStringList &entries);
  // The list as closing the main window writes it: only the entries whose files exist; an entry
  // after the first slot starts with a line end even when it is the first one written.
  static QByteArray FormatCloseList(const QStringList &entries,
                                    const std::function<bool(const QString &)> &exists);
  // Newest file first, by last-write time in two-second steps; equal times keep their order,
  // files that cannot be found go after the others.
  static void SortByFileTime(QStringList &entries);
  // Whether the list file gives the path back as it was written.
  static bool CanHold(const QString &path);

  const QStringList &Entries() const { return entries_; }
  // The entries read at start, sorted.
  void SetEntries(QStringList entries);
  // Lists a path (when the list is full a new one replaces the tenth entry) and sorts again, so
  // that a project just saved heads the list; false when the list cannot hold the path.
  bool Add(const QString &path);

private:
  QStringList entries_;
};
