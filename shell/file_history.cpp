/*
 * Reads, sorts and writes the file history's list files. ParseList decodes the bytes and joins
 * white-space separated tokens into one entry at each token ending in "?". The format functions
 * write entries back, and SortByFileTime orders paths newest first. A FileHistory keeps its
 * entries sorted after SetEntries and after each Add, and Add refuses any path that CanHold
 * rejects.
 */
#include "shell/file_history.h"

#include "analysis/file_text.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <optional>

namespace {

// The file's last-write time in two-second steps, or none when it cannot be read.
std::optional<qint64> FileTimeStep(const QString &path) {
  const QFileInfo info(path);
  if (!info.exists())
    return std::nullopt;
  // Halving puts writes within one two-second step on the same time, so seconds 10 and 11 both
  // give 5 and the stable sort keeps their order.
  return info.lastModified().toSecsSinceEpoch() / 2;
}

} // namespace

QStringList FileHistory::ParseList(const QByteArray &bytes) {
  const std::optional<std::string> text = analysis::decodeFileText(bytes.toStdString());
  QStringList entries;
  if (!text)
    return entries;
  QStringList tokens;
  std::size_t i = 0;
  while (i < text->size()) {
    // Runs of separators are skipped before each token; a token of zero length means the text has
    // ended.
    while (i < text->size() && analysis::isTokenSeparator((*text)[i]))
      ++i;
    const std::size_t start = i;
    while (i < text->size() && !analysis::isTokenSeparator((*text)[i]))
      ++i;
    if (i == start)
      break;
    const QString token = QString::fromStdString(text->substr(start, i - start));
    tokens << token;
    if (!token.endsWith(u'?'))
      continue;
    const bool last = token.endsWith(QStringLiteral("??"));
    QString entry = tokens.join(u' ');
    entry.chop(last ? 2 : 1);
    tokens.clear();
    if (!entry.isEmpty() && entries.size() < kSlots)
      entries << entry;
    if (last)
      break;
  }
  return entries;
}

QStringList FileHistory::ReadList(const QString &path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return {};
  return ParseList(file.readAll());
}

QByteArray FileHistory::FormatExitList(const QStringList &entries) {
  return FormatCloseList(entries, [](const QString &) { return true; });
}

QByteArray FileHistory::FormatCloseList(const QStringList &entries,
                                        const std::function<bool(const QString &)> &exists) {
  QByteArray out;
  for (qsizetype i = 0; i < entries.size(); ++i) {
    if (!exists(entries[i]))
      continue;
    if (i > 0)
      out += '\n';
    out += entries[i].toUtf8() + '?';
  }
  if (!out.isEmpty())
    out += '?';
  return out;
}

void FileHistory::SortByFileTime(QStringList &entries) {
  std::vector<std::pair<std::optional<qint64>, QString>> timed;
  for (const QString &path : entries)
    timed.emplace_back(FileTimeStep(path), path);
  std::stable_sort(timed.begin(), timed.end(), [](const auto &a, const auto &b) {
    // An entry with a time comes before one without; two entries without a time compare equal and
    // keep their order.
    if (!a.first || !b.first)
      return a.first.has_value() && !b.first.has_value();
    return *a.first > *b.first;
  });
  entries.clear();
  for (const auto &entry : timed)
    entries << entry.second;
}

bool FileHistory::CanHold(const QString &path) {
  // "?" ends an entry, and the reader splits at white space and joins the parts with single
  // blanks: only single blanks inside a path are sure to come back as written.
  static const QRegularExpression refused(QStringLiteral("[?\\t\\n\\r\\v\\f]|  |^ | $"));
  return !path.isEmpty() && !path.contains(refused);
}

void FileHistory::SetEntries(QStringList entries) {
  entries_ = std::move(entries);
  SortByFileTime(entries_);
}

bool FileHistory::Add(const QString &path) {
  if (!CanHold(path))
    return false;
  // A listed project saved again keeps its slot and moves up by its new time.
  if (!entries_.contains(path)) {
    // When the list is full, the tenth slot gives way to the new path before the sort.
    if (entries_.size() < kSlots)
      entries_ << path;
    else
      entries_[kSlots - 1] = path;
  }
  SortByFileTime(entries_);
  return true;
}
