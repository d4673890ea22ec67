// The browser window, the frame's browser toolbar that acts on it, and the about box.
#include "desktop_world.h"
#include "platform/browser_view.h"
#include "shell/about_box.h"
#include "shell/webshow.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Each test gets its own started frame of the TestEdition(false) edition.
class BrowserWindow : public testing::Test {
protected:
  BrowserWindow() : world(TestEdition(false)) { world.Start(); }

  TMainForm &main() { return world.main(); }

  // Relies on ViewBrowserClick making the new browser the active child; dynamic_cast gives null
  // for any other child.
  TWebshow &OpenBrowser() {
    main().ViewBrowserClick();
    return *dynamic_cast<TWebshow *>(main().ActiveChild());
  }

  // The view records each command it receives as a string in calls. The static_cast is valid only
  // when the browser's view is a RecordingBrowserView.
  static platform::RecordingBrowserView &View(TWebshow &browser) {
    return static_cast<platform::RecordingBrowserView &>(*browser.CWebbrow);
  }

  // The browser group is shown and hidden through the toolbar's actions.
  bool Shown(QWidget *tool) {
    // QToolBar shows and hides an added widget through the action holding it. So a tool counts as
    // shown when that action is visible and the tool itself is enabled.
    for (QAction *action : main().SpeedBar->actions())
      if (main().SpeedBar->widgetForAction(action) == tool)
        return action->isVisible() && tool->isEnabled();
    // A widget that is not on the toolbar at all counts as hidden.
    return false;
  }
  // The address box and sbtn_ff stand for the whole browser group.
  bool ToolbarShown() { return Shown(main().cbo_url) && Shown(main().sbtn_ff); }

  DesktopWorld world;
};

// The new window goes home once and takes the home address as its title. It shows the group
// without sbtn_search and is counted in BrowserCount.
TEST_F(BrowserWindow, StartsAtTheHomeFolderNamedInItsCaption) {
  TWebshow &browser = OpenBrowser();
  EXPECT_EQ(browser.windowTitle(), platform::HomeAddress());
  EXPECT_EQ(View(browser).calls, QStringList{"home"});
  EXPECT_TRUE(ToolbarShown());
  EXPECT_FALSE(Shown(main().sbtn_search)) << "no find window to open";
  EXPECT_EQ(main().BrowserCount, 1);
}

// The group stays while any browser is open. Closing the last child hides it, brings the count
// back to zero and hides File > Save.
TEST_F(BrowserWindow, TheToolbarStaysWhileABrowserWindowIsOpen) {
  TWebshow &first = OpenBrowser();
  OpenBrowser();
  EXPECT_EQ(main().BrowserCount, 2);
  ASSERT_TRUE(DesktopWorld::Close(first));
  EXPECT_TRUE(ToolbarShown());
  ASSERT_TRUE(DesktopWorld::Close(*main().ActiveChild()));
  EXPECT_FALSE(ToolbarShown());
  EXPECT_EQ(main().BrowserCount, 0);
  EXPECT_FALSE(main().FileSaveItem->isVisible()) << "the last child reset the frame's commands";
}

// The active window decides, not the count of browsers. Activating a window means activating its
// QMdiSubWindow, the parent of the form.
TEST_F(BrowserWindow, AnAnalysisWindowHidesTheToolbarABrowserWindowShowsIt) {
  TWebshow &browser = OpenBrowser();
  TChiForm &window = world.NewWindow();
  EXPECT_FALSE(ToolbarShown());
  main().ClientArea->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(browser.parentWidget()));
  EXPECT_TRUE(ToolbarShown());
  main().ClientArea->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(window.parentWidget()));
  EXPECT_FALSE(ToolbarShown());
}

// As recorded, sbtn_ff sends back and sbtn_bb sends forward, in the order the buttons are clicked.
TEST_F(BrowserWindow, TheToolbarActsOnlyOnAnActiveBrowserWindow) {
  TWebshow &browser = OpenBrowser();
  View(browser).calls.clear();
  for (QToolButton *button :
       {main().sbtn_ff, main().sbtn_bb, main().sbtn_stop, main().sbtn_refresh, main().sbtn_uhome})
    button->click();
  EXPECT_EQ(View(browser).calls, (QStringList{"back", "forward", "stop", "reload", "home"}));

  // With an analysis window active, none of these commands reaches the browser's view.
  View(browser).calls.clear();
  world.NewWindow();
  main().sbtn_ff->click();
  main().cbo_url->setEditText("/tmp");
  main().cbo_urlKeyPress(Qt::Key_Return);
  main().FileSaveItem->trigger();
  EXPECT_TRUE(View(browser).calls.isEmpty());
}

// Typed keys go to the box, which holds the focus for its edit, as the keyboard sends them.
TEST_F(BrowserWindow, EnterInTheAddressBoxNavigates) {
  TWebshow &browser = OpenBrowser();
  View(browser).calls.clear();
  QComboBox *box = main().cbo_url;
  box->lineEdit()->setFocus();
  // The edit hands its focus to the combo box as proxy, so keys sent to the box are what a focused
  // edit gets.
  EXPECT_EQ(box->lineEdit()->focusProxy(), box);
  QTest::keyClick(box, Qt::Key_Return);
  EXPECT_TRUE(View(browser).calls.isEmpty()) << "an empty box goes nowhere";
  EXPECT_EQ(box->count(), 0);

  const QString page = world.ShareFolder() + "/page.html";
  QTest::keyClicks(box, page);
  EXPECT_EQ(box->currentText(), page);
  QTest::keyClick(box, Qt::Key_Return);
  EXPECT_EQ(View(browser).calls, QStringList{"navigate " + page});
  EXPECT_EQ(box->count(), 2) << "the address typed and the location reached";
  EXPECT_EQ(box->currentText(), page);

  View(browser).calls.clear();
  // Key_Enter is the keypad key, separate from Key_Return. Sent to the edit itself, it navigates
  // again to the text left in the box.
  QTest::keyClick(box->lineEdit(), Qt::Key_Enter);
  EXPECT_EQ(View(browser).calls, QStringList{"navigate " + page}) << "Enter of the keypad";
}

// Browser windows do not stop the frame from closing, and none is left behind.
TEST_F(BrowserWindow, TheFrameClosesWithOnlyBrowserWindowsOpen) {
  OpenBrowser();
  OpenBrowser();
  EXPECT_TRUE(main().close());
  EXPECT_TRUE(main().Children().isEmpty());
}

// Each double-click on the memo's viewport toggles the hidden picture, which is placed at 368,8.
// Clicking Comments asks the help for its contents, once.
TEST_F(BrowserWindow, TheAboutBoxTogglesItsHiddenPictureAndLinksToTheHelp) {
  TAboutBox &about = *main().AboutBox;
  about.show();
  EXPECT_EQ(about.windowTitle(), "About");
  EXPECT_EQ(about.size(), QSize(499, 275));
  EXPECT_TRUE(about.Memo_update->toPlainText().contains(
      QString::fromUtf8("2007/12/18 QARN2006 - 第3版 版面更新")));
  EXPECT_TRUE(about.Img_hide->isHidden());
  QTest::mouseDClick(about.Memo_update->viewport(), Qt::LeftButton);
  EXPECT_FALSE(about.Img_hide->isHidden());
  EXPECT_EQ(about.Img_hide->pos(), QPoint(368, 8));
  QTest::mouseDClick(about.Memo_update->viewport(), Qt::LeftButton);
  EXPECT_TRUE(about.Img_hide->isHidden());

  QTest::mouseClick(about.Comments, Qt::LeftButton);
  ASSERT_EQ(world.help.requests.size(), 1u);
  EXPECT_EQ(world.help.requests[0].first, platform::Help::Command::Contents);
  about.OKButton->click();
  EXPECT_FALSE(about.isVisible());
}

// WhenModal answers the box with OK once it is up, so the modal trigger() returns.
TEST_F(BrowserWindow, AnAnalysisWindowOpensTheAboutBox) {
  TChiForm &window = world.NewWindow();
  bool shown = false;
  DesktopWorld::WhenModal("AboutBox", [&](QWidget &box) {
    shown = true;
    static_cast<TAboutBox &>(box).OKButton->click();
  });
  window.HAbout->trigger();
  EXPECT_TRUE(shown);
}

} // namespace
