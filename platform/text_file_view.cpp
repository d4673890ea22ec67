/*
 * Shows a text file read-only in a top-level window owned by a widget, reusing a visible window
 * that already shows the same path.
 */
#include "platform/text_file_view.h"

#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QPlainTextEdit>

namespace platform {

namespace {

const char *const kPathProperty = "path";

QPlainTextEdit *NewView(QWidget *owner, const QString &path) {
  auto *view = new QPlainTextEdit(owner);
  view->setObjectName("TextFileView");
  view->setProperty(kPathProperty, path);
  view->setWindowFlag(Qt::Window);
  view->setAttribute(Qt::WA_DeleteOnClose);
  view->setReadOnly(true);
  view->setLineWrapMode(QPlainTextEdit::NoWrap);
  view->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  view->setWindowTitle(QFileInfo(path).fileName());
  view->resize(800, 600);
  return view;
}

} // namespace

QPlainTextEdit *ShowTextFile(QWidget *owner, const QString &path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return nullptr;
  QPlainTextEdit *view = nullptr;
  // Only direct children named TextFileView that are still visible are reused, since a closed one
  // is deleted on close; when several match, the last one found is taken.
  for (QPlainTextEdit *shown :
       owner->findChildren<QPlainTextEdit *>("TextFileView", Qt::FindDirectChildrenOnly))
    if (shown->isVisible() && shown->property(kPathProperty).toString() == path)
      view = shown;
  if (!view)
    view = NewView(owner, path);
  // The file is decoded as UTF-8 and replaces any text shown before.
  view->setPlainText(QString::fromUtf8(file.readAll()));
  view->show();
  view->raise();
  view->activateWindow();
  return view;
}

} // namespace platform
