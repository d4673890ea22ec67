/*
 * Sets out message boxes, file choosers and print dialogs behind the Dialogs interface, in two
 * implementations. QtDialogs runs the real Qt dialogs and returns what the user chose.
 * ScriptedDialogs records every request as an event and answers from queues set up in advance. Its
 * answers are message-box replies, file paths and a count of accepted print dialogs. When a queue
 * runs out, the scripted side gives a cautious default: No or Cancel for a question, an empty
 * path, or a refused print dialog. ShowError sounds a beep and then shows an Ok-only error box
 * through whichever implementation it is given.
 */
#include "platform/dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

namespace platform {

// The beep comes before the modal box, in both implementations.
void ShowError(Dialogs &dialogs, QWidget *parent, const QString &text, const QString &caption) {
  dialogs.Beep(Sound::Error);
  dialogs.MessageBox(parent, text, caption, Icon::Error, Buttons::Ok);
}

namespace {

// Icon::None, like anything unmatched, falls through to NoIcon.
QMessageBox::Icon QtIcon(Icon icon) {
  switch (icon) {
  case Icon::Information:
    return QMessageBox::Information;
  case Icon::Warning:
    return QMessageBox::Warning;
  case Icon::Error:
    return QMessageBox::Critical;
  case Icon::Question:
    return QMessageBox::Question;
  case Icon::None:
    break;
  }
  return QMessageBox::NoIcon;
}

// Ok and any unmatched value give a single Ok button.
QMessageBox::StandardButtons QtButtons(Buttons buttons) {
  switch (buttons) {
  case Buttons::YesNo:
    return QMessageBox::Yes | QMessageBox::No;
  case Buttons::YesNoCancel:
    return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
  case Buttons::Ok:
    break;
  }
  return QMessageBox::Ok;
}

// The answer used when the script is empty: No for yes/no, Cancel for yes/no/cancel, and Ok
// otherwise.
Answer SafeAnswer(Buttons buttons) {
  switch (buttons) {
  case Buttons::YesNo:
    return Answer::No;
  case Buttons::YesNoCancel:
    return Answer::Cancel;
  case Buttons::Ok:
    break;
  }
  return Answer::Ok;
}

} // namespace

Answer QtDialogs::MessageBox(QWidget *parent, const QString &text, const QString &caption,
                             Icon icon, Buttons buttons) {
  QMessageBox box(QtIcon(icon), caption, text, QtButtons(buttons), parent);
  // Boxes show file names and the engine's lines, never markup.
  box.setTextFormat(Qt::PlainText);
  // Any result other than Yes, No or Ok gives Ok for an Ok-only box and Cancel for the others.
  switch (box.exec()) {
  case QMessageBox::Yes:
    return Answer::Yes;
  case QMessageBox::No:
    return Answer::No;
  case QMessageBox::Ok:
    return Answer::Ok;
  default:
    return buttons == Buttons::Ok ? Answer::Ok : Answer::Cancel;
  }
}

// The kind of sound is ignored; every beep is the platform beep.
void QtDialogs::Beep(Sound) { QApplication::beep(); }

QString QtDialogs::OpenFileName(QWidget *parent, const FileDialogRequest &request) {
  // The proposal is used as the starting directory. Only an existing file can be chosen, and
  // cancelling gives an empty string.
  QFileDialog dialog(parent, QString(), request.proposal, request.filter);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

QString QtDialogs::SaveFileName(QWidget *parent, const FileDialogRequest &request) {
  // The proposal is preselected as the file name, and the default suffix is added when the typed
  // name has none.
  QFileDialog dialog(parent, QString(), QString(), request.filter);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setDefaultSuffix(request.defaultSuffix);
  dialog.selectFile(request.proposal);
  return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

void QtDialogs::PrintSetup(QWidget *parent, QPrinter &printer) {
  // The dialog writes its choices straight into the printer, so its result is not needed.
  QPageSetupDialog dialog(&printer, parent);
  dialog.exec();
}

bool QtDialogs::PrintDialog(QWidget *parent, QPrinter &printer) {
  QPrintDialog dialog(&printer, parent);
  return dialog.exec() == QDialog::Accepted;
}

void QtDialogs::PrintPreview(QWidget *parent, QPrinter &printer,
                             const std::function<void(QPrinter *)> &paint) {
  QPrintPreviewDialog dialog(&printer, parent);
  // The dialog is the connection's context, so the connection ends when the dialog goes out of
  // scope.
  QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, paint);
  dialog.exec();
}

// Returns only the message-box events, in the order they happened.
std::vector<ScriptedDialogs::Event> ScriptedDialogs::Boxes() const {
  std::vector<Event> boxes;
  for (const Event &e : events_)
    if (e.kind == Event::Box)
      boxes.push_back(e);
  return boxes;
}

Answer ScriptedDialogs::MessageBox(QWidget *, const QString &text, const QString &caption,
                                   Icon icon, Buttons buttons) {
  // The box is recorded before its answer is taken. Answers are used in the order they were
  // queued.
  events_.push_back({Event::Box, text, caption, icon, buttons, Sound::Error});
  if (script_.empty())
    return SafeAnswer(buttons);
  Answer answer = script_.front();
  script_.pop_front();
  return answer;
}

void ScriptedDialogs::Beep(Sound sound) {
  // A beep event keeps the sound that was asked for.
  events_.push_back({Event::BeepSound, {}, {}, Icon::None, Buttons::Ok, sound});
}

} // namespace platform

namespace platform {

// Takes paths from the front of the queue. An empty queue answers like a cancelled dialog.
QString ScriptedDialogs::NextFile() {
  if (files_.empty())
    return QString();
  QString path = files_.front();
  files_.pop_front();
  return path;
}

QString ScriptedDialogs::OpenFileName(QWidget *, const FileDialogRequest &request) {
  // The proposal and filter are recorded before the next queued path is handed out.
  events_.push_back({Event::OpenFile, request.proposal, request.filter});
  return NextFile();
}

QString ScriptedDialogs::SaveFileName(QWidget *, const FileDialogRequest &request) {
  events_.push_back({Event::SaveFile, request.proposal, request.filter});
  return NextFile();
}

void ScriptedDialogs::PrintSetup(QWidget *, QPrinter &) {
  events_.push_back({Event::PrintSetup, {}, {}});
}

// prints_ is the number of print dialogs still to accept. Once it reaches 0, every print dialog is
// refused.
bool ScriptedDialogs::PrintDialog(QWidget *, QPrinter &) {
  events_.push_back({Event::Print, {}, {}});
  if (prints_ == 0)
    return false;
  --prints_;
  return true;
}

void ScriptedDialogs::PrintPreview(QWidget *, QPrinter &printer,
                                   const std::function<void(QPrinter *)> &paint) {
  events_.push_back({Event::Preview, {}, {}});
  // Paints at once with the given printer, so painting code runs in tests without a preview
  // window.
  paint(&printer);
}

} // namespace platform
