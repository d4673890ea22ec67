#pragma once
// TStartForm is the start dialog, shown once when the program starts: a new project, a project
// file to browse for, or one of the recent entries of trevnik.ini.

#include <QDialog>
#include <QStringList>

class QListWidget;
class QPushButton;
class Frame;

namespace platform {
class RadioGroup;
}

class TStartForm : public QDialog {
  Q_OBJECT
public:
  // recentListPath: the recent-entry list (trevnik.ini) to read; it need not exist.
  TStartForm(Frame &frame, const QString &recentListPath);

  // Shows the dialog modally until the user has started something or cancelled; a choice that
  // fails shows it again.
  void Run();

  platform::RadioGroup *radgro_open;
  QListWidget *lit_files;
  QPushButton *bbtn_ok, *bbtn_cancel;

  // 0 new project, 1 browse for a file, 2 to 11 recent entry 1 to 10.
  int StartChoice = 0;
  QStringList RecentFiles;
  bool OpenSucceeded = false;

  void FillRecentFiles(int m);
  void radgro_openClick();
  void lit_filesClick();
  void lit_filesDblClick();
  void lit_filesMouseMove();
  void bbtn_okClick();
  void bbtn_cancelClick();

  // The length of a text in the two-byte code page of the system: a Chinese character counts 2.
  static int CodePageLength(const QString &text);

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  // Carries out a choice; true when the dialog is done.
  bool Act(int choice);
  bool Browse();
  bool OpenRecent(int entry);

  Frame &frame_;
  // The choice the dialog was closed with, carried out by Run.
  int pending_ = -1;
};
