#pragma once
// The panels that the analysis windows and the planning window share: the project description
// (eight edits, the analysis date and the button that hides it) and the file panel (the folders
// and the project files of a folder). Each control has its component name as objectName.

#include <QGroupBox>
#include <QList>
#include <QWidget>

class QComboBox;
class QDateEdit;
class QFileSystemModel;
class QLineEdit;
class QListView;
class QModelIndex;
class QPushButton;
class QTreeView;
class Frame;

namespace form_parts {

class BasicDataPanel : public QGroupBox {
  Q_OBJECT
public:
  explicit BasicDataPanel(QWidget *parent);
  // The eight edits, in the order of the window's tracked edits.
  QList<QLineEdit *> Edits() const;

  QLineEdit *edt_anaman, *edt_compan, *edt_anatime, *edt_FD, *edt_junction, *edt_jurisdict,
      *edt_anayear, *edt_prodescript;
  QDateEdit *DateTimePicker;
  QPushButton *btn_hide;
};

class FilePanel : public QWidget {
  Q_OBJECT
public:
  explicit FilePanel(QWidget *parent);
  // Shows the folder in the folder list and its files in the file list.
  void PointAt(const QString &folder);

  QTreeView *DirectoryListBox1;
  QListView *FileListBox1;
  QComboBox *FilterComboBox1;
  QFileSystemModel *FolderModel, *FileModel;

signals:
  // A file of the list was double-clicked.
  void FileChosen(const QString &path);

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  void ShowFolder();

  // The folder pointed at, while the tree follows it.
  QString folderToShow_;
};

// A file chosen in a file panel: a project file (extension exactly ".RQF": "a.rqf" is none)
// opens in a new window; any other file goes to the program the desktop opens it with, never
// through a shell.
void OpenChosenFile(Frame &main, const QString &path);

} // namespace form_parts
