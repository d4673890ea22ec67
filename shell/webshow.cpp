#include "shell/webshow.h"

#include "platform/browser_view.h"
#include "shell/main_form.h"

#include <QAction>
#include <QClipboard>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

void Show(QAction *action, bool on) {
  action->setEnabled(on);
  action->setVisible(on);
}

} // namespace

TWebshow::TWebshow(TMainForm &main) : QWidget(nullptr), main_(main) {
  setObjectName("Webshow");
  CWebbrow = main_.services().browserViews(this);
  CWebbrow->setObjectName("CWebbrow");
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(CWebbrow);
  FormCreate();
}

void TWebshow::FormCreate() {
  TMainForm &m = main_;
  for (QAction *item : {m.FileSaveItem, m.FileSaveAsItem, m.FileClose, m.FilePrintItem,
                        m.EditMenu->menuAction(), m.WindowMenu->menuAction()})
    Show(item, true);
  m.sbtn_save->setEnabled(true);
  m.sbtn_print->setEnabled(true);
  for (QAction *item : {m.EditCutItem, m.EditUndoItem, m.EditCopyItem})
    item->setEnabled(false);
  for (QToolButton *button : {m.sbtn_undo, m.sbtn_cut, m.sbtn_copy})
    button->setEnabled(false);
  const QMimeData *clip = QGuiApplication::clipboard()->mimeData();
  const bool paste = clip && clip->hasText();
  m.EditPasteItem->setEnabled(paste);
  m.sbtn_paste->setEnabled(paste);
  for (QToolButton *button : {m.sbtn_title, m.sbtn_caste, m.sbtn_arrange})
    button->setEnabled(true);
  CWebbrow->Home();
}

void TWebshow::FormActivate() { main_.ShowBrowserTools(true); }

void TWebshow::closeEvent(QCloseEvent *event) {
  if (main_.Children().size() <= 1)
    main_.ResetFrameCommands();
  --main_.BrowserCount;
  --main_.ClosingChildren;
  if (main_.BrowserCount == 0)
    main_.ShowBrowserTools(false);
  event->accept();
}
