#pragma once
// Help requests of the windows: the contents, the index, or a context topic by number. The help
// pages are a folder of HTML files ("index.html", "topic-<number>.html"); where no help ships,
// one box says so.

#include <QString>

class QWidget;

namespace platform {

class Dialogs;

class Help {
public:
  enum class Command { Contents = 1, Index = 2, Context = 15 };

  virtual ~Help() = default;
  virtual void Show(Command command, int topic = 0) = 0;
};

class HelpPages : public Help {
public:
  // missingText and caption: the box shown when the help folder holds no page.
  HelpPages(Dialogs &dialogs, QString folder, QString missingText, QString caption);
  void Show(Command command, int topic = 0) override;

  // The page a request opens.
  QString PageFor(Command command, int topic) const;

private:
  Dialogs &dialogs_;
  QString folder_;
  QString missingText_;
  QString caption_;
};

} // namespace platform
