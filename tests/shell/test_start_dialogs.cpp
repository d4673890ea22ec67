// The start dialog and the analysis-kind dialog, driven as the user drives them.
#include "desktop_world.h"
#include "platform/radio_group.h"
#include "shell/cho_form.h"
#include "shell/start_form.h"

#include <QDateTime>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The world is started in the constructor, so every test has a frame and that frame's own start
// dialog.
class StartDialogs : public testing::Test {
protected:
  StartDialogs() : world(TestEdition(false)) { world.Start(); }

  TMainForm &main() { return world.main(); }
  // This is the frame's own dialog, which has no list file and so offers only browsing.
  TStartForm &start() { return *main().StartForm; }

  // A start dialog reading the recent entries from a list file of these entries.
  TStartForm &StartWithRecent(const QStringList &entries) {
    return StartWithList((entries.join("?\n") + "??").toUtf8());
  }
  TStartForm &StartWithList(const QByteArray &bytes) {
    QFile list(dir.filePath("trevnik.ini"));
    list.open(QIODevice::WriteOnly);
    list.write(bytes);
    list.close();
    // This dialog is separate from the frame's own; holding it in recent keeps it alive until the
    // fixture ends.
    recent = std::make_unique<TStartForm>(main(), list.fileName());
    return *recent;
  }

  // The analysis-kind dialog, once up, takes the kind and OK.
  static void ChooseKind(int kind) {
    // Must be called before the call that shows the kind dialog, because that call blocks while
    // the dialog is modal.
    DesktopWorld::WhenModal("ChoForm", [kind](QWidget &dialog) {
      auto &cho = static_cast<TChoForm &>(dialog);
      cho.radgro_anatype->SetItemIndex(kind);
      cho.btn_ok->click();
    });
  }

  // Collects the window titles in the client area's sub-window order.
  QStringList Captions() {
    QStringList captions;
    for (QMdiSubWindow *child : main().ClientArea->subWindowList())
      captions << child->widget()->windowTitle();
    return captions;
  }

  DesktopWorld world;
  QTemporaryDir dir;
  std::unique_ptr<TStartForm> recent;
};

// StartChoice is 0 while the first radio item is chosen. Choosing the second item enables the list
// at row 0, and StartChoice becomes row + 1. So browsing (row 0) gives 1, and the two entries give
// 2 and 3.
TEST_F(StartDialogs, StartChoiceFollowsTheRadioGroupAndTheList) {
  TStartForm &s = StartWithRecent({"/p/one.kzt", "/p/two.kzt"});
  EXPECT_EQ(s.StartChoice, 0);
  EXPECT_FALSE(s.lit_files->isEnabled());
  ASSERT_EQ(s.lit_files->count(), 3) << "browse, then the two entries";
  EXPECT_EQ(s.lit_files->item(0)->text(), QString::fromUtf8("瀏覽檔案..."));

  s.radgro_open->SetItemIndex(1);
  EXPECT_TRUE(s.lit_files->isEnabled());
  EXPECT_EQ(s.lit_files->currentRow(), 0);
  EXPECT_EQ(s.StartChoice, 1);
  // Rows are visited from 2 down to 0 so each click changes the selected row.
  for (int item : {2, 1, 0}) {
    s.lit_files->setCurrentRow(item);
    s.lit_filesClick();
    EXPECT_EQ(s.StartChoice, item + 1);
  }
  s.radgro_open->SetItemIndex(0);
  EXPECT_FALSE(s.lit_files->isEnabled());
  EXPECT_EQ(s.StartChoice, 0);
}

TEST_F(StartDialogs, WithoutAListOnlyBrowseIsOffered) {
  EXPECT_EQ(start().lit_files->count(), 1);
  EXPECT_TRUE(start().RecentFiles.isEmpty());
}

// The recent list is read and sorted as the file history is: Big5 from older systems, empty
// entries left out, newest first in two-second steps.
TEST_F(StartDialogs, TheRecentListIsReadAsTheFileHistoryIs) {
  // With t even, a (t) and b (t+1) fall in the same two-second step and keep their list order.
  // big5 at t+2 is in a newer step and comes first, giving big5, a, b.
  const qint64 t = 1700000000; // even
  const QString a = dir.filePath("a.kzt"), b = dir.filePath("b.kzt");
  const QString big5 = dir.filePath(QString::fromUtf8("機.kzt"));
  for (const auto &[path, time] : {std::pair{a, t}, std::pair{b, t + 1}, std::pair{big5, t + 2}}) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_TRUE(
        file.setFileTime(QDateTime::fromSecsSinceEpoch(time), QFileDevice::FileModificationTime));
  }
  // The list holds an empty entry, which must be skipped, and a last entry whose name is written
  // in Big5 bytes rather than UTF-8. The count of 4 is browse plus three files.
  const QByteArray folder = dir.path().toUtf8() + '/';
  TStartForm &s =
      StartWithList(folder + "a.kzt?\n?\n" + folder + "b.kzt?\n" + folder + "\xbe\xf7.kzt??");
  EXPECT_EQ(s.RecentFiles, (QStringList{big5, a, b}));
  EXPECT_EQ(s.lit_files->count(), 4);
}

TEST_F(StartDialogs, NewGoesThroughTheAnalysisKindDialog) {
  // The kind handler is registered inside the start handler, before OK is pressed, because OK
  // leads on to the modal kind dialog.
  DesktopWorld::WhenModal("StartForm", [](QWidget &dialog) {
    ChooseKind(0);
    static_cast<TStartForm &>(dialog).bbtn_ok->click();
  });
  main().ShowStartDialog();
  ASSERT_EQ(Captions(), QStringList{"Corvandel1"});
  auto *window = dynamic_cast<AnalysisWindow *>(main().ActiveChild());
  ASSERT_NE(window, nullptr);
  // Kind 0 makes an AnalysisWindow tagged 0. Kind 1 makes a TChiForm1 whose PromptName matches its
  // caption.
  EXPECT_EQ(window->Tag(), 0);

  ChooseKind(1);
  main().FileNew();
  EXPECT_EQ(Captions(), (QStringList{"Corvandel1", "Corvandel2"}));
  auto *design = dynamic_cast<TChiForm1 *>(main().ActiveChild());
  ASSERT_NE(design, nullptr) << "planning and design makes its own window";
  EXPECT_EQ(design->panel_title->text(), QString::fromUtf8("機車專用道規劃及設計分析"));
  EXPECT_EQ(design->PromptName, "Corvandel2");
}

// Having chosen kind 1 once, the next kind dialog still opens on item 0; Cancel leaves
// AnalysisKind at 0 and makes no window.
TEST_F(StartDialogs, TheKindDialogOpensOnOperationalAnalysisEveryTime) {
  ChooseKind(1);
  main().FileNew();
  int shownWith = -1;
  DesktopWorld::WhenModal("ChoForm", [&](QWidget &dialog) {
    auto &cho = static_cast<TChoForm &>(dialog);
    shownWith = cho.radgro_anatype->ItemIndex();
    cho.btn_cancel->click();
  });
  main().FileNew();
  EXPECT_EQ(shownWith, 0);
  EXPECT_EQ(main().AnalysisKind, 0);
  EXPECT_EQ(main().Children().size(), 1) << "cancel makes no window";
}

// The title bar has room for the whole caption, in a bold face, beside its icon and buttons.
TEST(KindDialog, IsWideEnoughForItsWholeTitle) {
  for (bool english : {false, true}) {
    DesktopWorld world(TestEdition(english));
    world.Start();
    int width = 0;
    QString title;
    DesktopWorld::WhenModal("ChoForm", [&](QWidget &dialog) {
      width = dialog.width();
      title = dialog.windowTitle();
      static_cast<TChoForm &>(dialog).btn_cancel->click();
    });
    world.main().FileNew();
    QFont bold = world.main().ChoForm->font();
    bold.setBold(true);
    // The dialog must exceed the bold title's width by at least 120 pixels for the icon and
    // buttons, in both editions.
    EXPECT_GE(width, QFontMetrics(bold).horizontalAdvance(title) + 120) << title.toStdString();
  }
}

// The browser window takes the first number, so the new analysis window is numbered 2.
TEST_F(StartDialogs, ABrowserWindowCountsInTheNumbering) {
  main().ViewBrowserClick();
  ChooseKind(0);
  main().FileNew();
  EXPECT_EQ(Captions().last(), "Corvandel2");
}

TEST_F(StartDialogs, CancelLeavesTheFrameEmpty) {
  DesktopWorld::WhenModal(
      "StartForm", [](QWidget &dialog) { static_cast<TStartForm &>(dialog).bbtn_cancel->click(); });
  main().ShowStartDialog();
  EXPECT_TRUE(main().Children().isEmpty());
}

// Browsing that opens nothing brings the start dialog back; so does a refused recent entry.
TEST_F(StartDialogs, AFailedChoiceShowsTheDialogAgain) {
  TStartForm &s = StartWithRecent({"/p/old.RQF"});
  int shown = 0;
  // Each pass registers the handler again before pressing OK, because a failed choice reopens the
  // modal dialog. Pass 1 browses and opens nothing, pass 2 picks the missing recent entry, and
  // pass 3 cancels.
  std::function<void(QWidget &)> act = [&](QWidget &) {
    ++shown;
    if (shown == 1) {
      s.radgro_open->SetItemIndex(1);
    } else if (shown == 2) {
      s.lit_files->setCurrentRow(1);
      s.lit_filesClick();
    } else {
      s.bbtn_cancel->click();
      return;
    }
    DesktopWorld::WhenModal("StartForm", act);
    s.bbtn_ok->click();
  };
  DesktopWorld::WhenModal("StartForm", act);
  s.Run();
  EXPECT_EQ(shown, 3);
  const auto boxes = world.dialogs.Boxes();
  // Only the missing recent entry raises a box; browsing that opens nothing shows none.
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, QString::fromUtf8("檔案格式錯誤或找不到檔案，無法開啟"));
  EXPECT_EQ(boxes[0].caption, QString::fromUtf8("錯誤訊息視窗"));
  EXPECT_EQ(boxes[0].icon, platform::Icon::Error);
}

TEST_F(StartDialogs, DoubleClickingARefusedEntryKeepsTheDialogOpen) {
  TStartForm &s = StartWithRecent({"/p/a.kzt", "/p/b.RQF", "/p/c.KZT"});
  // Rows 2 and 3 are b.RQF and c.KZT, since row 0 is browse. Each double-click must raise exactly
  // one box and leave the dialog unaccepted.
  for (int item : {2, 3}) {
    world.dialogs.Clear();
    s.lit_files->setCurrentRow(item);
    s.lit_filesDblClick();
    EXPECT_EQ(world.dialogs.Boxes().size(), 1u) << "item " << item;
    EXPECT_NE(s.result(), QDialog::Accepted);
  }
}

TEST_F(StartDialogs, LongEntriesShowWholeInTheHint) {
  const QString ascii44(44, 'a');
  const QString chinese23 = QString::fromUtf8("機").repeated(23);
  TStartForm &s = StartWithRecent({ascii44, ascii44 + "b", chinese23});
  // A 44-character ASCII entry gets no hint, while 45 characters get the whole text. Twenty-three
  // Chinese characters already get one, and the browse row never does.
  const std::pair<int, QString> cases[] = {
      {1, QString()}, {2, ascii44 + "b"}, {3, chinese23}, {0, QString()}};
  for (const auto &[item, hint] : cases) {
    s.lit_files->setCurrentRow(item);
    s.lit_filesMouseMove();
    EXPECT_EQ(s.lit_files->toolTip(), hint) << "item " << item;
  }
}

} // namespace
