/*
 * Offers the start choice of a new project, a file to browse for, or a recent project, and carries
 * it out through the frame. The list's first row is the browse entry and the recent entries follow
 * it, so row r maps to StartChoice r + 1. The buttons and double-clicks only record a choice in
 * pending_ and close the dialog. Run acts on that choice after exec returns, and shows the dialog
 * again when the action fails, so a failed open leaves the user in the dialog.
 */
#include "shell/start_form.h"

#include "analysis/edition.h"
#include "frame/frame.h"
#include "frame/services.h"
#include "platform/dialogs.h"
#include "platform/radio_group.h"
#include "shell/file_history.h"
#include "texts/apply_texts.h"

#include <QBoxLayout>
#include <QEvent>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>

namespace {

// Entries at least this long in the code page show whole in a hint.
constexpr int kHintLength = 45;

} // namespace

TStartForm::TStartForm(Frame &frame, const QString &recentListPath)
    : QDialog(frame.FrameWindow()), frame_(frame) {
  setObjectName("StartForm");
  setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  radgro_open = new platform::RadioGroup(this);
  radgro_open->setObjectName("radgro_open");
  lit_files = new QListWidget(this);
  lit_files->setObjectName("lit_files");
  lit_files->setStyleSheet("color: #800000");
  lit_files->setMouseTracking(true);
  // Mouse moves over the items arrive at the viewport, not at the list itself. With mouse tracking
  // on they come without a pressed button, and eventFilter turns them into lit_filesMouseMove.
  lit_files->viewport()->installEventFilter(this);
  bbtn_ok = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QString(), this);
  bbtn_ok->setObjectName("bbtn_ok");
  bbtn_ok->setDefault(true);
  bbtn_cancel =
      new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), QString(), this);
  bbtn_cancel->setObjectName("bbtn_cancel");
  auto *buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(bbtn_ok);
  buttons->addWidget(bbtn_cancel);
  auto *column = new QVBoxLayout(this);
  column->addWidget(radgro_open);
  column->addWidget(lit_files);
  column->addLayout(buttons);
  resize(420, 300);

  const TextSet &texts = frame_.edition().texts;
  for (const QString &key : ApplyTexts(this, "StartForm", texts))
    qWarning("text %s names no control of the start dialog", qPrintable(key));
  lit_files->addItem(texts.Get("msg.StartBrowse"));
  radgro_open->SetItemIndex(0);
  lit_files->setEnabled(false);
  RecentFiles = FileHistory::ReadList(recentListPath);
  FileHistory::SortByFileTime(RecentFiles);
  FillRecentFiles(static_cast<int>(RecentFiles.size()));

  connect(radgro_open, &platform::RadioGroup::ItemIndexChanged, this,
          &TStartForm::radgro_openClick);
  connect(lit_files, &QListWidget::itemClicked, this, &TStartForm::lit_filesClick);
  connect(lit_files, &QListWidget::itemDoubleClicked, this, &TStartForm::lit_filesDblClick);
  connect(bbtn_ok, &QPushButton::clicked, this, &TStartForm::bbtn_okClick);
  connect(bbtn_cancel, &QPushButton::clicked, this, &TStartForm::bbtn_cancelClick);
}

void TStartForm::FillRecentFiles(int m) {
  for (int i = 0; i < m && i < RecentFiles.size(); ++i)
    lit_files->addItem(RecentFiles[i]);
}

void TStartForm::Run() {
  for (;;) {
    // Reset on each round, so closing the dialog by its title bar counts as cancelling.
    pending_ = -1;
    exec();
    if (pending_ < 0 || Act(pending_))
      return;
  }
}

void TStartForm::radgro_openClick() {
  const bool open = radgro_open->ItemIndex() == 1;
  lit_files->setEnabled(open);
  if (open) {
    // Row 0, the browse entry, matches the StartChoice of 1 set below.
    lit_files->setCurrentRow(0);
    lit_files->setFocus();
  }
  StartChoice = open ? 1 : 0;
}

void TStartForm::lit_filesClick() { StartChoice = lit_files->currentRow() + 1; }

// A double-click acts at once: browsing as OK does, a recent entry in place, the dialog staying
// open when it cannot be opened.
void TStartForm::lit_filesDblClick() {
  const int item = lit_files->currentRow();
  if (item < 0)
    return;
  StartChoice = item + 1;
  if (item == 0) {
    // Browsing runs in Run once the dialog has closed. A recent entry is opened here and leaves
    // pending_ at -1, so Run does not open it a second time.
    pending_ = 1;
    accept();
  } else if (OpenRecent(item - 1)) {
    accept();
  }
}

void TStartForm::lit_filesMouseMove() {
  const QListWidgetItem *selected = lit_files->currentItem();
  const QString text = selected ? selected->text() : QString();
  // The hint shows the text of the current row, not the row under the mouse, and only when that
  // text is at least kHintLength long.
  lit_files->setToolTip(CodePageLength(text) >= kHintLength ? text : QString());
}

void TStartForm::bbtn_okClick() {
  pending_ = StartChoice;
  accept();
}

void TStartForm::bbtn_cancelClick() {
  pending_ = -1;
  reject();
}

int TStartForm::CodePageLength(const QString &text) {
  // For example, "ab中" counts 1 + 1 + 2 = 4.
  int length = 0;
  for (const QChar c : text)
    length += c.unicode() < 0x80 ? 1 : 2;
  return length;
}

bool TStartForm::eventFilter(QObject *watched, QEvent *event) {
  if (watched == lit_files->viewport() && event->type() == QEvent::MouseMove)
    lit_filesMouseMove();
  return QDialog::eventFilter(watched, event);
}

bool TStartForm::Act(int choice) {
  if (choice == 0) {
    frame_.FileNew();
    return true;
  }
  if (choice == 1)
    return Browse();
  // Choice 2 is RecentFiles[0], choice 3 is RecentFiles[1], and so on.
  return OpenRecent(choice - 2);
}

// The open command of the frame reports its own failures.
bool TStartForm::Browse() {
  OpenSucceeded = frame_.FileOpen();
  return OpenSucceeded;
}

// Recent entries open only as ".kzt", exactly so.
bool TStartForm::OpenRecent(int entry) {
  // An entry out of range gives an empty path, which fails the suffix test and shows the same
  // error box as any other entry.
  const QString path = entry >= 0 && entry < RecentFiles.size() ? RecentFiles[entry] : QString();
  if (path.endsWith(".kzt"))
    return frame_.OpenProjectFile(path);
  const TextSet &texts = frame_.edition().texts;
  platform::ShowError(frame_.services().dialogs, this, texts.Get("msg.HistoryOpenError"),
                      texts.Get("msg.ErrorCaption"));
  return false;
}
