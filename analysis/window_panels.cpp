/*
 * Builds the shared panels. BasicDataPanel puts its eight labelled edits in four rows of two
 * label-edit pairs, then the date and the hide button on a fifth row. FilePanel pairs a folder
 * tree and a file list, each with its own QFileSystemModel. PointAt roots both and records
 * folderToShow_, which ShowFolder uses to scroll the tree back to that folder while background
 * loading adds rows, until a scroll, press or wheel clears it. OpenChosenFile routes a chosen path
 * by its extension.
 */
#include "analysis/window_panels.h"

#include "analysis/form_parts.h"
#include "analysis/project_record.h"
#include "frame/frame.h"
#include "frame/services.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScrollBar>
#include <QTreeView>
#include <QVBoxLayout>

namespace form_parts {

BasicDataPanel::BasicDataPanel(QWidget *parent) : QGroupBox(parent) {
  setObjectName("panel_basdata");
  auto *grid = new QGridLayout(this);
  const std::pair<const char *, const char *> rows[] = {
      {"lab_anaman", "edt_anaman"},     {"lab_compan", "edt_compan"},
      {"lab_anatime", "edt_anatime"},   {"lab_FD", "edt_FD"},
      {"lab_junction", "edt_junction"}, {"lab_jurisdict", "edt_jurisdict"},
      {"lab_anayear", "edt_anayear"},   {"lab_prodescript", "edt_prodescript"}};
  QLineEdit **edits[] = {&edt_anaman,   &edt_compan,    &edt_anatime, &edt_FD,
                         &edt_junction, &edt_jurisdict, &edt_anayear, &edt_prodescript};
  // Two pairs a row: i = 5 (edt_jurisdict) lands on row 2, label in column 2 and edit in column 3.
  for (int i = 0; i < 8; ++i) {
    const int row = i / 2;
    const int column = (i % 2) * 2;
    grid->addWidget(Label(this, rows[i].first), row, column);
    *edits[i] = Named(new QLineEdit(this), rows[i].second);
    // The project reader refuses a longer text, which the edit would cut.
    (*edits[i])->setMaxLength(analysis::kFreeTextMaxLength);
    grid->addWidget(*edits[i], row, column + 1);
  }
  // Row 4 is the first one after the four rows the eight pairs filled.
  grid->addWidget(Label(this, "lab_date"), 4, 0);
  DateTimePicker = Named(new QDateEdit(this), "DateTimePicker");
  DateTimePicker->setCalendarPopup(true);
  DateTimePicker->setDisplayFormat("yyyy/M/d");
  // The project reader takes an earlier date for no date rather than have the control clamp it.
  const analysis::RecordDate earliest = analysis::kEarliestDate;
  DateTimePicker->setMinimumDate(QDate(earliest.year, earliest.month, earliest.day));
  grid->addWidget(DateTimePicker, 4, 1);
  btn_hide = Named(new QPushButton(this), "btn_hide");
  // Column 3 puts the button under the right-hand edits, at their right edge.
  grid->addWidget(btn_hide, 4, 3, Qt::AlignRight);
}

QList<QLineEdit *> BasicDataPanel::Edits() const {
  return {edt_anaman,   edt_compan,    edt_anatime, edt_FD,
          edt_junction, edt_jurisdict, edt_anayear, edt_prodescript};
}

FilePanel::FilePanel(QWidget *parent) : QWidget(parent) {
  setObjectName("panel_file");
  auto *files = new QVBoxLayout(this);
  files->setContentsMargins(0, 0, 0, 0);
  FolderModel = new QFileSystemModel(this);
  // Only directories, without "." and "..", so the tree lists folders alone.
  FolderModel->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
  DirectoryListBox1 = Named(new QTreeView(this), "DirectoryListBox1");
  DirectoryListBox1->setModel(FolderModel);
  DirectoryListBox1->setHeaderHidden(true);
  // The size, type and date columns are hidden, leaving the names.
  for (int column = 1; column < FolderModel->columnCount(); ++column)
    DirectoryListBox1->hideColumn(column);
  FileModel = new QFileSystemModel(this);
  FileModel->setFilter(QDir::Files);
  // With disabling turned off, files that do not match the combo box's patterns are hidden instead
  // of shown greyed.
  FileModel->setNameFilterDisables(false);
  FileListBox1 = Named(new QListView(this), "FileListBox1");
  FileListBox1->setModel(FileModel);
  FilterComboBox1 = Named(new QComboBox(this), "FilterComboBox1");
  files->addWidget(DirectoryListBox1);
  files->addWidget(FileListBox1);
  files->addWidget(FilterComboBox1);
  // The folders load in the background, and load again whenever one of them changes: the tree
  // follows the folder pointed at as rows come in, until the user scrolls or clicks it.
  connect(FolderModel, &QFileSystemModel::directoryLoaded, this, &FilePanel::ShowFolder);
  connect(FolderModel, &QFileSystemModel::layoutChanged, this, &FilePanel::ShowFolder);
  connect(DirectoryListBox1->verticalScrollBar(), &QScrollBar::actionTriggered, this,
          [this] { folderToShow_.clear(); });
  DirectoryListBox1->viewport()->installEventFilter(this);
  connect(DirectoryListBox1, &QTreeView::clicked, this,
          [this](const QModelIndex &index) { PointAt(FolderModel->filePath(index)); });
  connect(FilterComboBox1, &QComboBox::currentIndexChanged, this, [this] {
    // An item's data holds several patterns separated by ';', so "*.RQF;*.txt" becomes two name
    // filters.
    FileModel->setNameFilters(FilterComboBox1->currentData().toString().split(u';'));
  });
  connect(FileListBox1, &QListView::doubleClicked, this,
          [this](const QModelIndex &index) { emit FileChosen(FileModel->filePath(index)); });
}

void FilePanel::PointAt(const QString &folder) {
  // The tree is rooted at "/" so any folder can become current; the model loads in the background,
  // which is why the folder is remembered for ShowFolder.
  DirectoryListBox1->setRootIndex(FolderModel->setRootPath("/"));
  const QModelIndex index = FolderModel->index(folder);
  DirectoryListBox1->setCurrentIndex(index);
  DirectoryListBox1->scrollTo(index);
  // The file model is rooted at the folder itself, so the list shows that folder's files.
  FileListBox1->setRootIndex(FileModel->setRootPath(folder));
  folderToShow_ = folder;
}

void FilePanel::ShowFolder() {
  // This runs on every directoryLoaded and layoutChanged, repeating the scroll as rows arrive.
  if (!folderToShow_.isEmpty())
    DirectoryListBox1->scrollTo(FolderModel->index(folderToShow_));
}

bool FilePanel::eventFilter(QObject *watched, QEvent *event) {
  // The filter sits on the tree's viewport; a click there still reaches the view, whose clicked
  // signal calls PointAt and sets the folder again.
  if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::Wheel)
    folderToShow_.clear();
  return QWidget::eventFilter(watched, event);
}

void OpenChosenFile(Frame &main, const QString &path) {
  // suffix is the text after the last dot, compared case-sensitively.
  if (QFileInfo(path).suffix() == "RQF")
    main.OpenProjectFile(path);
  else
    main.services().openFile(path);
}

} // namespace form_parts
