#pragma once
// Message boxes, beeps and questions of the desktop program. Every window asks through a
// Dialogs object so that tests can answer in its place and see what would have been shown.

#include <QString>

#include <deque>
#include <functional>
#include <vector>

class QPrinter;
class QWidget;

namespace platform {

enum class Icon { None, Information, Warning, Error, Question };
enum class Buttons { Ok, YesNo, YesNoCancel };
enum class Answer { Ok, Yes, No, Cancel };
// The two sounds of the system: the stop sound of error boxes and the exclamation sound of
// warnings and questions.
enum class Sound { Error, Exclamation };

// The file filter of the open and save dialogs: "Name (*.A *.b);;Other (*)".
struct FileDialogRequest {
  QString filter;
  // The file name (with or without its folder) the dialog starts with.
  QString proposal;
  // Save dialogs: added to a name typed without an extension.
  QString defaultSuffix;
};

class Dialogs {
public:
  virtual ~Dialogs() = default;
  virtual Answer MessageBox(QWidget *parent, const QString &text, const QString &caption, Icon icon,
                            Buttons buttons) = 0;
  virtual void Beep(Sound sound) = 0;
  // The open dialog (an existing file) and the save dialog (which asks before overwriting):
  // the chosen path, empty when cancelled.
  virtual QString OpenFileName(QWidget *parent, const FileDialogRequest &request) = 0;
  virtual QString SaveFileName(QWidget *parent, const FileDialogRequest &request) = 0;
  // The printer set-up dialog on printer.
  virtual void PrintSetup(QWidget *parent, QPrinter &printer) = 0;
  // The print dialog on printer; true when the user chose to print.
  virtual bool PrintDialog(QWidget *parent, QPrinter &printer) = 0;
  // The print preview of what paint draws on the printer it is given; returns when it closes.
  virtual void PrintPreview(QWidget *parent, QPrinter &printer,
                            const std::function<void(QPrinter *)> &paint) = 0;
};

// Error boxes sound the error beep first, then show the text with the error icon.
void ShowError(Dialogs &dialogs, QWidget *parent, const QString &text, const QString &caption);

// The real boxes: QMessageBox and the application's beep.
class QtDialogs : public Dialogs {
public:
  Answer MessageBox(QWidget *parent, const QString &text, const QString &caption, Icon icon,
                    Buttons buttons) override;
  void Beep(Sound sound) override;
  QString OpenFileName(QWidget *parent, const FileDialogRequest &request) override;
  QString SaveFileName(QWidget *parent, const FileDialogRequest &request) override;
  void PrintSetup(QWidget *parent, QPrinter &printer) override;
  bool PrintDialog(QWidget *parent, QPrinter &printer) override;
  void PrintPreview(QWidget *parent, QPrinter &printer,
                    const std::function<void(QPrinter *)> &paint) override;
};

// Test double: records every box, beep and dialog in order and answers from a script. When the
// script is empty the answer is the safe one (Ok, No, Cancel; a cancelled file or print dialog),
// so a test never blocks. A file dialog's event holds its proposal as text and its filter as
// caption; a preview paints once.
class ScriptedDialogs : public Dialogs {
public:
  struct Event {
    enum Kind { Box, BeepSound, OpenFile, SaveFile, PrintSetup, Print, Preview } kind;
    QString text;
    QString caption;
    Icon icon = Icon::None;
    Buttons buttons = Buttons::Ok;
    Sound sound = Sound::Error;
  };

  void Script(Answer answer) { script_.push_back(answer); }
  // The path the next file dialog chooses.
  void ScriptFile(const QString &path) { files_.push_back(path); }
  // The next print dialog prints.
  void ScriptPrint() { ++prints_; }
  const std::vector<Event> &Events() const { return events_; }
  std::vector<Event> Boxes() const;
  // Forgets what was shown and what was left unanswered in the script.
  void Clear() {
    events_.clear();
    script_.clear();
    files_.clear();
    prints_ = 0;
  }

  Answer MessageBox(QWidget *parent, const QString &text, const QString &caption, Icon icon,
                    Buttons buttons) override;
  void Beep(Sound sound) override;
  QString OpenFileName(QWidget *parent, const FileDialogRequest &request) override;
  QString SaveFileName(QWidget *parent, const FileDialogRequest &request) override;
  void PrintSetup(QWidget *parent, QPrinter &printer) override;
  bool PrintDialog(QWidget *parent, QPrinter &printer) override;
  void PrintPreview(QWidget *parent, QPrinter &printer,
                    const std::function<void(QPrinter *)> &paint) override;

private:
  QString NextFile();

  std::deque<Answer> script_;
  std::deque<QString> files_;
  int prints_ = 0;
  std::vector<Event> events_;
};

} // namespace platform
