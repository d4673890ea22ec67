#pragma once
// Message boxes, beeps and questions of the desktop program. Every window asks through a
// Dialogs object so that tests can answer in its place and see what would have been shown.

#include <QString>

#include <deque>
#include <vector>

class QWidget;

namespace platform {

enum class Icon { None, Information, Warning, Error, Question };
enum class Buttons { Ok, YesNo, YesNoCancel };
enum class Answer { Ok, Yes, No, Cancel };
// The two sounds of the system: the stop sound of error boxes and the exclamation sound of
// warnings and questions.
enum class Sound { Error, Exclamation };

class Dialogs {
public:
  virtual ~Dialogs() = default;
  virtual Answer MessageBox(QWidget *parent, const QString &text, const QString &caption, Icon icon,
                            Buttons buttons) = 0;
  virtual void Beep(Sound sound) = 0;
};

// Error boxes sound the error beep first, then show the text with the error icon.
void ShowError(Dialogs &dialogs, QWidget *parent, const QString &text, const QString &caption);

// The real boxes: QMessageBox and the application's beep.
class QtDialogs : public Dialogs {
public:
  Answer MessageBox(QWidget *parent, const QString &text, const QString &caption, Icon icon,
                    Buttons buttons) override;
  void Beep(Sound sound) override;
};

// Test double: records every box and beep in order and answers from a script. When the script
// is empty the answer is the safe one (Ok, No, Cancel), so a test never blocks.
class ScriptedDialogs : public Dialogs {
public:
  struct Event {
    enum Kind { Box, BeepSound } kind;
    QString text;
    QString caption;
    Icon icon = Icon::None;
    Buttons buttons = Buttons::Ok;
    Sound sound = Sound::Error;
  };

  void Script(Answer answer) { script_.push_back(answer); }
  const std::vector<Event> &Events() const { return events_; }
  std::vector<Event> Boxes() const;
  // Forgets what was shown and what was left unanswered in the script.
  void Clear() {
    events_.clear();
    script_.clear();
  }

  Answer MessageBox(QWidget *parent, const QString &text, const QString &caption, Icon icon,
                    Buttons buttons) override;
  void Beep(Sound sound) override;

private:
  std::deque<Answer> script_;
  std::vector<Event> events_;
};

} // namespace platform
