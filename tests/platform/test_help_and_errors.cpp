/*
 * Tests the help window and the application's error reporting, with platform::ScriptedDialogs
 * recording every box, beep and event so the tests can read them back. HelpPages turns a help
 * command and topic number into a page under its folder and shows that page in a help window. When
 * the folder holds no pages, it shows a single box instead. Application catches an exception
 * thrown by an event handler, or by the function given to Run, and passes its message to the
 * dialogs set with SetErrorReporting.
 */
#include "desktop_world.h"
#include "platform/application.h"
#include "platform/dialogs.h"
#include "platform/help.h"

#include <QScreen>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QUrl>
#include <gtest/gtest.h>

#include <stdexcept>

// PageFor only maps a request to a file name joined to the first folder argument: Contents gives
// index.html, Index gives search.html, and Context with 10014 gives topic-10014.html. The folder
// need not exist for this.
TEST(HelpPages, NamesAPagePerRequest) {
  platform::ScriptedDialogs dialogs;
  const platform::HelpPages help(dialogs, "/help", "none", "Help");
  using Command = platform::Help::Command;
  EXPECT_EQ(help.PageFor(Command::Contents, 0), "/help/index.html");
  EXPECT_EQ(help.PageFor(Command::Index, 0), "/help/search.html");
  EXPECT_EQ(help.PageFor(Command::Context, 10014), "/help/topic-10014.html");
}

// The folder exists but is empty, so Show finds no page and puts up exactly one Ok box, using the
// constructor's third argument as its text.
TEST(HelpPages, WithoutHelpOneBoxSaysSo) {
  QTemporaryDir empty;
  platform::ScriptedDialogs dialogs;
  platform::HelpPages help(dialogs, empty.path(), QString::fromUtf8("本程式未附說明檔。"),
                           QString::fromUtf8("說明"));
  help.Show(platform::Help::Command::Context, 10071);
  const auto boxes = dialogs.Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, QString::fromUtf8("本程式未附說明檔。"));
  EXPECT_EQ(boxes[0].buttons, platform::Buttons::Ok);
}

// The shipped pages of each edition show in the help window: a topic, and the contents where a
// topic has no page.
TEST(HelpPages, ShowsTheShippedPagesInTheHelpWindow) {
  // Both language folders under DATA_DIR must hold a page for topic 10071 that mentions PHF. Topic
  // 1 has no page, so Show falls back to index.html there.
  for (const char *language : {"zh", "en"}) {
    platform::ScriptedDialogs dialogs;
    const QString folder = QString(DATA_DIR "/help/") + language;
    platform::HelpPages help(dialogs, folder, "none", "Help");
    help.Show(platform::Help::Command::Context, 10071);
    ASSERT_NE(help.Window(), nullptr);
    EXPECT_TRUE(help.Window()->isVisible());
    EXPECT_EQ(help.Window()->source(), QUrl::fromLocalFile(folder + "/topic-10071.html"));
    EXPECT_TRUE(help.Window()->toPlainText().contains("PHF"));
    help.Show(platform::Help::Command::Context, 1);
    EXPECT_EQ(help.Window()->source(), QUrl::fromLocalFile(folder + "/index.html"));
    help.Show(platform::Help::Command::Index);
    EXPECT_EQ(help.Window()->source(), QUrl::fromLocalFile(folder + "/search.html"));
    // A page that is found and shown brings no beep and no box.
    EXPECT_TRUE(dialogs.Events().empty());
  }
}

// Each request brings the help window to the front, whole within the screen: when it opens, and
// when it is open already behind another window, also where the user dragged it partly off the
// screen.
TEST(HelpPages, EachRequestBringsTheHelpWindowToTheFrontWithinTheScreen) {
  platform::ScriptedDialogs dialogs;
  platform::HelpPages help(dialogs, DATA_DIR "/help/en", "none", "Help");
  // main is made the active window before each request, so the check shows that Show itself raises
  // the help window.
  QWidget main;
  main.show();
  Activate(main);
  help.Show(platform::Help::Command::Contents);
  ExpectInFrontWithinScreen(help.Window());

  const QRect screen = help.Window()->screen()->availableGeometry();
  // The first drag keeps the window where it opened. The others put its top-left corner 100 pixels
  // above the bottom-left corner, 100 pixels left of the top-right corner, and 300 left and 200
  // above the top-left corner. Each leaves part of the window off the screen.
  const QPoint drags[] = {help.Window()->pos(), screen.bottomLeft() - QPoint(0, 100),
                          screen.topRight() - QPoint(100, 0), screen.topLeft() - QPoint(300, 200)};
  for (const QPoint &drag : drags) {
    // Names the drag in any failure, so the four cases can be told apart.
    SCOPED_TRACE(testing::Message() << "dragged to " << drag.x() << "," << drag.y());
    help.Window()->move(drag);
    Activate(main);
    help.Show(platform::Help::Command::Context, 10071);
    ExpectInFrontWithinScreen(help.Window());
  }
}

namespace {

// Throws a std::runtime_error from any event it receives, so an exception escapes an event
// handler.
class Throwing : public QObject {
public:
  bool event(QEvent *) override { throw std::runtime_error("division by zero"); }
};

} // namespace

TEST(Application, AnErrorInAHandlerIsShownAndTheProgramGoesOn) {
  // The checks need the test's application object to be a platform::Application and stop if it is
  // not.
  auto *app = qobject_cast<platform::Application *>(QCoreApplication::instance());
  ASSERT_NE(app, nullptr);
  platform::ScriptedDialogs dialogs;
  app->SetErrorReporting(&dialogs, QString::fromUtf8("錯誤訊息視窗"));
  Throwing target;
  QEvent event(QEvent::User);
  // The exception does not reach the test, and sendEvent reports the event as not handled.
  EXPECT_FALSE(QCoreApplication::sendEvent(&target, &event));
  // Reporting is switched off before the checks, so the shared application keeps no pointer to
  // dialogs once that object goes out of scope.
  app->SetErrorReporting(nullptr, QString());
  ASSERT_EQ(dialogs.Events().size(), 2u);
  EXPECT_EQ(dialogs.Events()[0].kind, platform::ScriptedDialogs::Event::BeepSound);
  EXPECT_EQ(dialogs.Events()[1].text, "division by zero");
  EXPECT_EQ(dialogs.Events()[1].caption, QString::fromUtf8("錯誤訊息視窗"));
}

// An error while the program starts, before its event loop runs, is shown and ends the program.
TEST(Application, AnErrorAtStartIsShownAndEndsTheProgram) {
  auto *app = qobject_cast<platform::Application *>(QCoreApplication::instance());
  ASSERT_NE(app, nullptr);
  platform::ScriptedDialogs dialogs;
  app->SetErrorReporting(&dialogs, QString::fromUtf8("錯誤訊息視窗"));
  // A throw inside Run gives 1 and one box with the exception's message. The second call shows
  // that an ordinary return value, 7, passes through and adds no box.
  EXPECT_EQ(app->Run([]() -> int { throw std::runtime_error("找不到RQFlos.ini檔"); }), 1);
  EXPECT_EQ(app->Run([] { return 7; }), 7);
  app->SetErrorReporting(nullptr, QString());
  ASSERT_EQ(dialogs.Boxes().size(), 1u);
  EXPECT_EQ(dialogs.Boxes()[0].text, QString::fromUtf8("找不到RQFlos.ini檔"));
  EXPECT_EQ(dialogs.Boxes()[0].caption, QString::fromUtf8("錯誤訊息視窗"));
}
