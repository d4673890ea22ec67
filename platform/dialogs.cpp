#include "platform/dialogs.h"

#include <QApplication>
#include <QMessageBox>

namespace platform {

void ShowError(Dialogs &dialogs, QWidget *parent, const QString &text, const QString &caption) {
  dialogs.Beep(Sound::Error);
  dialogs.MessageBox(parent, text, caption, Icon::Error, Buttons::Ok);
}

namespace {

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

void QtDialogs::Beep(Sound) { QApplication::beep(); }

std::vector<ScriptedDialogs::Event> ScriptedDialogs::Boxes() const {
  std::vector<Event> boxes;
  for (const Event &e : events_)
    if (e.kind == Event::Box)
      boxes.push_back(e);
  return boxes;
}

Answer ScriptedDialogs::MessageBox(QWidget *, const QString &text, const QString &caption,
                                   Icon icon, Buttons buttons) {
  events_.push_back({Event::Box, text, caption, icon, buttons, Sound::Error});
  if (script_.empty())
    return SafeAnswer(buttons);
  Answer answer = script_.front();
  script_.pop_front();
  return answer;
}

void ScriptedDialogs::Beep(Sound sound) {
  events_.push_back({Event::BeepSound, {}, {}, Icon::None, Buttons::Ok, sound});
}

} // namespace platform
