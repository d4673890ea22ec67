#include "platform/text_file_view.h"

#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QPlainTextEdit>

namespace platform {

QPlainTextEdit *ShowTextFile(QWidget *owner, const QString &path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return nullptr;
  auto *view = new QPlainTextEdit(owner);
  view->setObjectName("TextFileView");
  view->setWindowFlag(Qt::Window);
  view->setAttribute(Qt::WA_DeleteOnClose);
  view->setReadOnly(true);
  view->setLineWrapMode(QPlainTextEdit::NoWrap);
  view->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  view->setWindowTitle(QFileInfo(path).fileName());
  view->setPlainText(QString::fromUtf8(file.readAll()));
  view->resize(800, 600);
  view->show();
  return view;
}

} // namespace platform
