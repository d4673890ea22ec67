#pragma once
// A text set maps a key to a text of the program. Keys of window texts are
// "Form.component.Property" ("MainForm.FileNewItem.Caption") or "Form.Property" for the window
// itself; texts the program writes are "msg.Name". The data is UTF-8 "key<TAB>text" lines with
// the escapes \t, \n and \\; blank lines and lines starting with '#' are skipped.

#include <QHash>
#include <QString>
#include <QStringList>

class TextSet {
public:
  // Reads a set; lines that are not a key, a tab and a text, duplicate keys and bad escapes go
  // to errors.
  static TextSet Parse(const QByteArray &utf8, QStringList *errors);

  // Replaces texts by those of overrides; a key the set lacks goes to errors.
  void Override(const TextSet &overrides, QStringList *errors);

  // The text of key. A key the set lacks gives the key itself and is remembered.
  QString Get(const QString &key) const;
  bool Contains(const QString &key) const { return texts_.contains(key); }
  QStringList Keys() const;
  // Keys asked for that the set lacks.
  QStringList MissingKeys() const { return missing_; }

private:
  QHash<QString, QString> texts_;
  mutable QStringList missing_;
};

// The compiled-in sets: the Chinese base, and the English one (the base with its overrides).
TextSet ChineseTexts();
TextSet EnglishTexts();

// Gives the set's "msg." texts to the Qt-free code (texts/messages.h).
void UseMessagesOf(const TextSet &set);
