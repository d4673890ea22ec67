#include "platform/help.h"

#include "platform/dialogs.h"

#include <QFileInfo>
#include <QTextBrowser>
#include <QUrl>

namespace platform {

HelpPages::HelpPages(Dialogs &dialogs, QString folder, QString missingText, QString caption)
    : dialogs_(dialogs), folder_(std::move(folder)), missingText_(std::move(missingText)),
      caption_(std::move(caption)) {}

HelpPages::~HelpPages() { delete window_; }

QTextBrowser *HelpPages::Window() const { return window_; }

QString HelpPages::PageFor(Command command, int topic) const {
  switch (command) {
  case Command::Context:
    return folder_ + "/topic-" + QString::number(topic) + ".html";
  case Command::Index:
    return folder_ + "/search.html";
  case Command::Contents:
    break;
  }
  return folder_ + "/index.html";
}

void HelpPages::Show(Command command, int topic) {
  QString page = PageFor(command, topic);
  if (!QFileInfo(page).isFile())
    page = PageFor(Command::Contents, 0);
  if (!QFileInfo(page).isFile()) {
    dialogs_.MessageBox(nullptr, missingText_, caption_, Icon::Information, Buttons::Ok);
    return;
  }
  // One help window for the whole program; it follows the links between the pages and opens no
  // other address.
  if (!window_) {
    window_ = new QTextBrowser;
    window_->setObjectName("HelpWindow");
    window_->setAttribute(Qt::WA_QuitOnClose, false);
    window_->setOpenExternalLinks(false);
    window_->resize(720, 560);
    QObject::connect(window_, &QTextBrowser::sourceChanged, window_,
                     [w = window_.data()] { w->setWindowTitle(w->documentTitle()); });
  }
  window_->setSource(QUrl::fromLocalFile(page));
  window_->show();
  window_->raise();
  window_->activateWindow();
}

} // namespace platform
