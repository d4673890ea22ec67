#include "platform/help.h"

#include "platform/dialogs.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace platform {

HelpPages::HelpPages(Dialogs &dialogs, QString folder, QString missingText, QString caption)
    : dialogs_(dialogs), folder_(std::move(folder)), missingText_(std::move(missingText)),
      caption_(std::move(caption)) {}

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
  QDesktopServices::openUrl(QUrl::fromLocalFile(page));
}

} // namespace platform
