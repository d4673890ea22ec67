/*
 * Reads the start dialog's list files as UTF-8 and orders paths by their files' last-write times.
 */
#include "shell/list_file.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

QStringList ReadListFile(const QString &path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return {};
  const QStringList tokens =
      QString::fromUtf8(file.readAll()).split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
  QStringList entries;
  QStringList entry;
  for (const QString &token : tokens) {
    if (!token.endsWith('?')) {
      entry << token;
      continue;
    }
    const bool last = token.endsWith("??");
    // The last one or two "?" are cut off, and an entry's tokens are joined with single blanks, so
    // "a  b?" gives "a b".
    entry << token.left(token.size() - (last ? 2 : 1));
    if (entries.size() < 10)
      entries << entry.join(' ');
    entry.clear();
    if (last)
      break;
  }
  return entries;
}

QStringList SortedByFileTime(QStringList paths) {
  auto time = [](const QString &path) {
    const QFileInfo info(path);
    // A missing file gets -1, so it sorts after files with later times.
    return info.exists() ? info.lastModified().toSecsSinceEpoch() : -1;
  };
  std::stable_sort(paths.begin(), paths.end(),
                   [&](const QString &a, const QString &b) { return time(a) > time(b); });
  return paths;
}
