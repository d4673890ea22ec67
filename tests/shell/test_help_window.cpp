// The help window as the user reaches it, through the about box's link and through F1 in an
// analysis window: it comes to the front, whole within the screen.
#include "desktop_world.h"
#include "shell/about_box.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTextBrowser>
#include <gtest/gtest.h>

namespace {

// The window manager's part in a modal box, which the offscreen platform leaves out: the box
// keeps the focus while it is up, and the window it belongs to gets the focus back when it goes.
class ModalBoxFocus : public QObject {
public:
  explicit ModalBoxFocus(QWidget &box) { box.installEventFilter(this); }

protected:
  bool eventFilter(QObject *watched, QEvent *event) override {
    auto &box = static_cast<QWidget &>(*watched);
    if (event->type() == QEvent::WindowDeactivate && box.isVisible())
      box.activateWindow();
    else if (event->type() == QEvent::Hide)
      box.parentWidget()->activateWindow();
    return false;
  }
};

class HelpWindow : public testing::Test {
protected:
  HelpWindow() {
    Write(pages.path() + "/index.html", "<title>Contents</title>");
    world.helpInUse = &help;
    world.Start();
    Activate(world.main());
  }

  QTemporaryDir pages;
  platform::ScriptedDialogs dialogs;
  platform::HelpPages help{dialogs, pages.path(), "none", "Help"};
  // The windows go before the help they use.
  DesktopWorld world{TestEdition(false)};
};

// The link opens the help while the box is up; the help window is in front once the box closes,
// also when it was open already.
TEST_F(HelpWindow, TheAboutBoxLinkLeavesItInFrontOnceTheBoxCloses) {
  ModalBoxFocus focus(*world.main().AboutBox);
  for (int time = 1; time <= 2; ++time) {
    SCOPED_TRACE(time);
    DesktopWorld::WhenModal("AboutBox", [](QWidget &box) {
      auto &about = static_cast<TAboutBox &>(box);
      QTest::mouseClick(about.Comments, Qt::LeftButton);
      about.OKButton->click();
    });
    world.main().ShowAboutBox();
    ExpectInFrontWithinScreen(help.Window());
    Activate(world.main());
  }
}

// F1 brings the help window to the front again, back within the screen where the user dragged it
// partly below.
TEST_F(HelpWindow, F1InAnAnalysisWindowBringsItToTheFront) {
  TChiForm &window = world.NewWindow();
  for (int time = 1; time <= 2; ++time) {
    SCOPED_TRACE(time);
    window.edt_anaman->setFocus();
    QTest::keyClick(window.edt_anaman, Qt::Key_F1);
    ExpectInFrontWithinScreen(help.Window());
    help.Window()->move(help.Window()->screen()->availableGeometry().bottomLeft() - QPoint(0, 50));
    Activate(world.main());
  }
}

} // namespace
