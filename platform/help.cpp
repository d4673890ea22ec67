#include "platform/help.h"

#include "platform/dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QScreen>
#include <QTextBrowser>
#include <QUrl>

namespace platform {

namespace {

// The width of a visible window's frame on each side; none before the window manager framed it.
QMargins FrameOf(const QWidget &window) {
  const QRect frame = window.frameGeometry(), inner = window.geometry();
  return {inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
          frame.bottom() - inner.bottom()};
}

// Shrinks window where it is larger than area and moves it the least so that its frame, of
// the given margins, lies within area.
void FitWithin(QWidget &window, const QRect &area, const QMargins &frame) {
  window.resize(window.size().boundedTo(area.size().shrunkBy(frame)));
  const QSize outer = window.size().grownBy(frame);
  const QPoint at = window.pos(); // the frame's top left
  // Where the area is too small even so, the top left stays in it.
  window.move(qBound(area.left(), at.x(), area.x() + area.width() - outer.width()),
              qBound(area.top(), at.y(), area.y() + area.height() - outer.height()));
}

void BringToFront(QWidget &window) {
  window.raise();
  window.activateWindow();
}

} // namespace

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
  const bool opening = !window_;
  if (opening)
    window_ = NewWindow();
  window_->setSource(QUrl::fromLocalFile(page));
  Place(opening);
  window_->show();
  BringToFront(*window_);
  // A modal box blocks the help window and keeps the front while it is up: the help window comes
  // to the front again once the box is closed, not left behind the window the box belonged to.
  if (auto *box = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
    QObject::connect(
        box, &QDialog::finished, window_, [w = window_.data()] { BringToFront(*w); },
        Qt::SingleShotConnection);
}

// One help window for the whole program; it follows the links between the pages and opens no
// other address.
QTextBrowser *HelpPages::NewWindow() {
  auto *window = new QTextBrowser;
  window->setObjectName("HelpWindow");
  window->setAttribute(Qt::WA_QuitOnClose, false);
  window->setOpenExternalLinks(false);
  window->resize(720, 560);
  QObject::connect(window, &QTextBrowser::sourceChanged, window,
                   [window] { window->setWindowTitle(window->documentTitle()); });
  return window;
}

// The help window, whole within its screen: a new one centred on the screen of the window that
// asked for it, with that window's frame standing in for its own, not known before it is first
// shown; one already made where the user left it.
void HelpPages::Place(bool opening) {
  if (!opening) {
    FitWithin(*window_, window_->screen()->availableGeometry(), FrameOf(*window_));
    return;
  }
  const QWidget *asking = QApplication::activeWindow();
  const QRect area =
      (asking ? asking->screen() : QGuiApplication::primaryScreen())->availableGeometry();
  const QMargins frame = asking ? FrameOf(*asking) : QMargins();
  window_->move(area.center() - QRect(QPoint(), window_->size().grownBy(frame)).center());
  FitWithin(*window_, area, frame);
}

} // namespace platform
