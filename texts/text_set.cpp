/*
 * Parses tab-separated key and text lines into a TextSet, overlays edition overrides on a base,
 * and records each key that Get is asked for but lacks. ChineseTexts and EnglishTexts load
 * compiled-in resources and abort the program on any parse or override error. UseMessagesOf copies
 * a set's msg. entries into the Qt-free message store.
 */
#include "texts/text_set.h"

#include "texts/messages.h"

#include <QFile>

#include <algorithm>
#include <optional>

namespace {

QByteArray Resource(const QString &name) {
  QFile file(name);
  if (!file.open(QIODevice::ReadOnly))
    qFatal("text set %s is not compiled in", qPrintable(name));
  return file.readAll();
}

TextSet Load(const QString &name) {
  QStringList errors;
  TextSet set = TextSet::Parse(Resource(name), &errors);
  if (!errors.isEmpty())
    qFatal("text set %s: %s", qPrintable(name), qPrintable(errors.join("; ")));
  return set;
}

} // namespace

TextSet TextSet::Parse(const QByteArray &utf8, QStringList *errors) {
  TextSet set;
  const QStringList lines = QString::fromUtf8(utf8).split(u'\n');
  // Errors use 1-based line numbers, and errors must point to a list whenever the data may hold a
  // bad line.
  for (int n = 0; n < lines.size(); ++n) {
    QString line = lines[n];
    if (line.endsWith(u'\r'))
      line.chop(1);
    if (line.isEmpty() || line.startsWith(u'#'))
      continue;
    const qsizetype tab = line.indexOf(u'\t');
    const QString key = line.left(tab);
    const std::optional<std::string> text =
        tab > 0 ? texts::UnescapeText(line.mid(tab + 1).toStdString()) : std::nullopt;
    if (!text)
      errors->append(QString("line %1: not a key, a tab and a text").arg(n + 1));
    else if (set.texts_.contains(key))
      errors->append(QString("line %1: %2 given twice").arg(n + 1).arg(key));
    else
      set.texts_.insert(key, QString::fromStdString(*text));
  }
  return set;
}

void TextSet::Override(const TextSet &overrides, QStringList *errors) {
  for (auto it = overrides.texts_.begin(); it != overrides.texts_.end(); ++it) {
    if (!texts_.contains(it.key()))
      errors->append(it.key() + " is not in the base set");
    else
      texts_[it.key()] = it.value();
  }
}

QString TextSet::Get(const QString &key) const {
  const auto it = texts_.find(key);
  if (it != texts_.end())
    return it.value();
  // Each absent key is recorded once, however often it is asked for.
  if (!missing_.contains(key))
    missing_.append(key);
  return key;
}

QStringList TextSet::Keys() const {
  QStringList keys = texts_.keys();
  // The keys are sorted so that callers, and tests comparing two sets, see a stable order.
  std::sort(keys.begin(), keys.end());
  return keys;
}

TextSet ChineseTexts() { return Load(":/texts/zh.tsv"); }

TextSet EnglishTexts() {
  TextSet set = ChineseTexts();
  QStringList errors;
  // A key in en.tsv that the Chinese set lacks is fatal, so the English set always has exactly the
  // Chinese keys.
  set.Override(Load(":/texts/en.tsv"), &errors);
  if (!errors.isEmpty())
    qFatal("English text set: %s", qPrintable(errors.join("; ")));
  return set;
}

void UseMessagesOf(const TextSet &set) {
  std::unordered_map<std::string, std::string> messages;
  for (const QString &key : set.Keys())
    if (key.startsWith("msg."))
      messages.emplace(key.toStdString(), set.Get(key).toStdString());
  texts::UseMessages(std::move(messages));
}
