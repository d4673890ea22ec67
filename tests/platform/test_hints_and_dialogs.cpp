/*
 * Tests the hint helpers, which split a "short|long" text into a tool tip and a status tip. Also
 * tests the scripted dialogs' fallback answers, the beep-then-box order of ShowError, and that a
 * real Qt message box shows its text as plain text.
 */
#include "platform/dialogs.h"
#include "platform/hints.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>

using platform::Answer;
using platform::Buttons;
using platform::Icon;
using platform::ScriptedDialogs;

// The text is split at the first bar only, so "a|b|c" keeps "b|c" as the long part. A text with no
// bar fills both parts, and a leading bar leaves the short part empty.
TEST(SplitHint, ShortPartIsTheTipLongPartTheStatusText) {
  struct Case {
    const char *hint, *shortPart, *longPart;
  } cases[] = {{"a|b", "a", "b"},
               {"ab", "ab", "ab"},
               {"開新檔案|開啟一個新的分析專案", "開新檔案", "開啟一個新的分析專案"},
               {"|only long", "", "only long"},
               {"a|b|c", "a", "b|c"},
               {"", "", ""}};
  for (const Case &c : cases) {
    const platform::HintParts parts = platform::SplitHint(QString::fromUtf8(c.hint));
    EXPECT_EQ(parts.shortPart, QString::fromUtf8(c.shortPart)) << c.hint;
    EXPECT_EQ(parts.longPart, QString::fromUtf8(c.longPart)) << c.hint;
  }
}

// SetHint works the same for a widget and for an action. A text with no bar sets both tips to the
// whole text.
TEST(SetHint, GoesToToolTipAndStatusTip) {
  QLabel label;
  platform::SetHint(&label, "short|long");
  EXPECT_EQ(label.toolTip(), "short");
  EXPECT_EQ(label.statusTip(), "long");
  QAction action;
  platform::SetHint(&action, "whole");
  EXPECT_EQ(action.toolTip(), "whole");
  EXPECT_EQ(action.statusTip(), "whole");
}

// The one scripted answer is used by the first box. Later boxes get an answer chosen by their
// buttons: No for YesNo, Cancel for YesNoCancel and Ok for Ok. All four boxes are recorded.
TEST(ScriptedDialogs, AnswersAsScriptedThenSafely) {
  ScriptedDialogs dialogs;
  dialogs.Script(Answer::Yes);
  EXPECT_EQ(dialogs.MessageBox(nullptr, "q", "c", Icon::Question, Buttons::YesNo), Answer::Yes);
  EXPECT_EQ(dialogs.MessageBox(nullptr, "q", "c", Icon::Question, Buttons::YesNo), Answer::No);
  EXPECT_EQ(dialogs.MessageBox(nullptr, "q", "c", Icon::None, Buttons::YesNoCancel),
            Answer::Cancel);
  EXPECT_EQ(dialogs.MessageBox(nullptr, "n", "c", Icon::Information, Buttons::Ok), Answer::Ok);
  EXPECT_EQ(dialogs.Boxes().size(), 4u);
}

TEST(ShowError, BeepsFirstThenShowsTheErrorBox) {
  ScriptedDialogs dialogs;
  platform::ShowError(dialogs, nullptr, "找不到RQFlos.ini檔", "錯誤訊息視窗");
  ASSERT_EQ(dialogs.Events().size(), 2u);
  EXPECT_EQ(dialogs.Events()[0].kind, ScriptedDialogs::Event::BeepSound);
  EXPECT_EQ(dialogs.Events()[0].sound, platform::Sound::Error);
  const ScriptedDialogs::Event &box = dialogs.Events()[1];
  EXPECT_EQ(box.kind, ScriptedDialogs::Event::Box);
  EXPECT_EQ(box.text, "找不到RQFlos.ini檔");
  EXPECT_EQ(box.caption, "錯誤訊息視窗");
  EXPECT_EQ(box.icon, Icon::Error);
  EXPECT_EQ(box.buttons, Buttons::Ok);
}

// A box shows its text as it stands: an engine line or a file name with a tag in it is no markup.
TEST(QtDialogs, BoxesShowTheirTextAsPlainText) {
  platform::QtDialogs dialogs;
  // Starts as RichText, so the check fails if the timer never finds a box.
  Qt::TextFormat format = Qt::RichText;
  // The zero-delay timer fires inside the box's own event loop. It reads the open QMessageBox's
  // text format and accepts the box so MessageBox returns.
  QTimer::singleShot(0, [&] {
    for (QWidget *window : QApplication::topLevelWidgets())
      if (auto *box = qobject_cast<QMessageBox *>(window)) {
        format = box->textFormat();
        box->accept();
      }
  });
  dialogs.MessageBox(nullptr, "<b>ERROR</b> in card 23", "caption", Icon::None, Buttons::Ok);
  EXPECT_EQ(format, Qt::PlainText);
}
