#pragma once
// Help requests of the windows: the contents, the index, or a context topic by number. The help
// pages are a folder of HTML files ("index.html", "search.html", "topic-<number>.html"), shown in
// the program's help window; where no help ships, one box says so.

#include <QPointer>
#include <QString>

class QTextBrowser;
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
  ~HelpPages() override;
  // A topic without its page shows the contents.
  void Show(Command command, int topic = 0) override;

  // The page a request opens.
  QString PageFor(Command command, int topic) const;
  // The help window, once a page was shown.
  QTextBrowser *Window() const;

private:
  static QTextBrowser *NewWindow();
  void Place(bool opening);

  QPointer<QTextBrowser> window_;
  Dialogs &dialogs_;
  QString folder_;
  QString missingText_;
  QString caption_;
};

} // namespace platform
