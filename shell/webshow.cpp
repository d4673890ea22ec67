/*
 * Builds the browser child around a view made by the frame's browserViews service, shows the
 * frame's browser commands, loads the home page at once, and signals Closed when it closes.
 */
#include "shell/webshow.h"

#include "frame/frame.h"
#include "frame/services.h"
#include "platform/browser_view.h"

#include <QCloseEvent>
#include <QVBoxLayout>

TWebshow::TWebshow(Frame &frame) : QWidget(nullptr), frame_(frame) {
  setObjectName("Webshow");
  CWebbrow = frame_.services().browserViews(this);
  CWebbrow->setObjectName("CWebbrow");
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(CWebbrow);
  FormCreate();
}

void TWebshow::FormCreate() {
  frame_.ShowBrowserCommands();
  CWebbrow->Home();
}

void TWebshow::FormActivate() { frame_.ShowBrowserTools(true); }

void TWebshow::closeEvent(QCloseEvent *event) {
  emit Closed();
  event->accept();
}
