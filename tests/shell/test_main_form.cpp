/*
 * Checks the frame's command states, window naming, title, status hints and view toggles. Commands
 * reads the enabled and visible state of the File and Edit actions, three menus, each named
 * toolbar button and the address box. ExpectStates compares only the names that a table lists and
 * stops the test at the first name it cannot find. Each test starts its own world for the
 * TestEdition(false) edition.
 */
#include "desktop_world.h"
#include "platform/panel_status_bar.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QStatusTipEvent>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

struct CommandState {
  bool enabled;
  bool visible;
};

// The frame's commands as the user sees them.
std::map<std::string, CommandState> Commands(TMainForm &m) {
  std::map<std::string, CommandState> states;
  for (QAction *a :
       {m.FileNewItem, m.FileOpenItem, m.FileSaveItem, m.FileSaveAsItem, m.FileClose, m.FileOutItem,
        m.FilePreview, m.FilePrintItem, m.FilePrintSetupItem, m.FileExitItem, m.EditUndoItem,
        m.EditCutItem, m.EditCopyItem, m.EditPasteItem})
    states[a->objectName().toStdString()] = {a->isEnabled(), a->isVisible()};
  // A menu's state is that of the action that opens it from the menu bar.
  for (QMenu *menu : {m.EditMenu, m.ViewMenu, m.WindowMenu})
    states[menu->objectName().toStdString()] = {menu->menuAction()->isEnabled(),
                                                menu->menuAction()->isVisible()};
  // isHidden reads the button's own hidden flag, whether or not the frame is on screen. Buttons
  // without an object name are skipped.
  for (QToolButton *b : m.SpeedBar->findChildren<QToolButton *>())
    if (!b->objectName().isEmpty())
      states[b->objectName().toStdString()] = {b->isEnabled(), !b->isHidden()};
  states["cbo_url"] = {m.cbo_url->isEnabled(), !m.cbo_url->isHidden()};
  return states;
}

void ExpectStates(TMainForm &main, const std::map<std::string, CommandState> &expected,
                  const char *when) {
  const auto states = Commands(main);
  for (const auto &[name, state] : expected) {
    ASSERT_TRUE(states.count(name)) << name;
    EXPECT_EQ(states.at(name).enabled, state.enabled) << name << " enabled, " << when;
    EXPECT_EQ(states.at(name).visible, state.visible) << name << " visible, " << when;
  }
}

// on is enabled and visible, off is disabled and hidden, and greyed is visible but disabled.
const CommandState on{true, true}, off{false, false}, greyed{false, true};

// A name missing from a later table, such as FileOutItem in kWithWindow, is not compared in that
// state.
const std::map<std::string, CommandState> kAtStart = {
    {"FileNewItem", on},     {"FileOpenItem", on},   {"FileSaveItem", off},
    {"FileSaveAsItem", off}, {"FileClose", off},     {"FileOutItem", on},
    {"FilePreview", off},    {"FilePrintItem", off}, {"FilePrintSetupItem", on},
    {"FileExitItem", on},    {"EditMenu", off},      {"ViewMenu", on},
    {"WindowMenu", off},     {"sbtn_new", on},       {"sbtn_open", on},
    {"sbtn_save", greyed},   {"sbtn_print", greyed}, {"sbtn_undo", greyed},
    {"sbtn_cut", greyed},    {"sbtn_copy", greyed},  {"sbtn_paste", greyed},
    {"sbtn_title", greyed},  {"sbtn_caste", greyed}, {"sbtn_arrange", greyed},
    {"sbtn_vbw", on},        {"sbtn_ff", off},       {"sbtn_bb", off},
    {"sbtn_stop", off},      {"sbtn_refresh", off},  {"sbtn_uhome", off},
    {"sbtn_search", off},    {"cbo_url", off}};

// With an operational window open and nothing changed in it.
const std::map<std::string, CommandState> kWithWindow = {
    {"FileNewItem", on},      {"FileOpenItem", on},    {"FileSaveItem", greyed},
    {"FileSaveAsItem", on},   {"FileClose", on},       {"FilePreview", on},
    {"FilePrintItem", on},    {"EditMenu", on},        {"WindowMenu", on},
    {"EditUndoItem", greyed}, {"EditCutItem", greyed}, {"EditCopyItem", greyed},
    {"sbtn_save", greyed},    {"sbtn_print", on},      {"sbtn_undo", greyed},
    {"sbtn_cut", greyed},     {"sbtn_copy", greyed},   {"sbtn_title", on},
    {"sbtn_caste", on},       {"sbtn_arrange", on},    {"sbtn_ff", off},
    {"cbo_url", off}};

class MainFormTest : public testing::Test {
protected:
  DesktopWorld world{TestEdition(false)};
};

} // namespace

// Closing one of two windows keeps kWithWindow; only closing the last window brings kAtStart back.
TEST_F(MainFormTest, CommandStatesAfterStartWindowAndLastClose) {
  TMainForm &main = world.Start();
  ExpectStates(main, kAtStart, "after start");
  TChiForm &first = world.NewWindow();
  ExpectStates(main, kWithWindow, "with one window");
  TChiForm &second = world.NewWindow();
  DesktopWorld::Close(second);
  ExpectStates(main, kWithWindow, "after closing one of two windows");
  DesktopWorld::Close(first);
  ExpectStates(main, kAtStart, "after closing the last window");
}

// Save and undo follow the active window's changed state. subWindowList() is in creation order, so
// first() is the changed window.
TEST_F(MainFormTest, ChangeEnablesSaveAndUndoUntilActivationSaysOtherwise) {
  TMainForm &main = world.Start();
  TChiForm &window = world.NewWindow();
  window.MarkModified();
  EXPECT_TRUE(main.FileSaveItem->isEnabled());
  EXPECT_TRUE(main.sbtn_undo->isEnabled());
  TChiForm &other = world.NewWindow();
  EXPECT_FALSE(main.FileSaveItem->isEnabled()) << "the new window has nothing to save";
  main.ClientArea->setActiveSubWindow(main.ClientArea->subWindowList().first());
  EXPECT_TRUE(main.FileSaveItem->isEnabled()) << "the changed window is active again";
  (void)other;
}

// Windows are numbered from 1 by how many have been created, in both the title and PromptName. The
// active one is maximized.
TEST_F(MainFormTest, NewWindowsAreNamedByTheirCount) {
  world.Start();
  EXPECT_EQ(world.NewWindow().windowTitle(), "Corvandel1");
  EXPECT_EQ(world.NewWindow().PromptName, "Corvandel2");
  EXPECT_TRUE(world.main().ClientArea->activeSubWindow()->isMaximized());
}

TEST_F(MainFormTest, TitleIsTheEditionsCaption) {
  EXPECT_EQ(world.Start().windowTitle(), QString::fromUtf8("Vantorik—機車專用道分析"));
  DesktopWorld english(TestEdition(true));
  EXPECT_EQ(english.Start().windowTitle(), "ZEV-Motorcycle Lane Analysis");
}

// The event is sent the way hovering over the button would send it. Panel 0 gets the long part of
// the hint, while the tool tip keeps the short part.
TEST_F(MainFormTest, LongPartOfTheHintGoesToPanelZero) {
  TMainForm &main = world.Start();
  QStatusTipEvent tip(main.sbtn_new->statusTip());
  QCoreApplication::sendEvent(main.sbtn_new, &tip);
  EXPECT_EQ(main.StatusLine->PanelText(0), QString::fromUtf8("開啟一個新的分析專案"));
  EXPECT_EQ(main.sbtn_new->toolTip(), QString::fromUtf8("開新檔案"));
  EXPECT_EQ(main.StatusLine->PanelCount(), 5);
}

// The item that opens the tile submenu has its hint, which the status line shows over it.
TEST_F(MainFormTest, TheTileSubmenuItemShowsItsHint) {
  TMainForm &main = world.Start();
  QAction *item = main.WindowTileItem->menuAction();
  // showStatusText sends the item's status tip to the frame, as the menu would on hover.
  ASSERT_TRUE(item->showStatusText(&main));
  EXPECT_EQ(main.StatusLine->PanelText(0), QString::fromUtf8("依標題排列所有視窗"));
}

// Hiding the toolbar also disables it; after it is shown again, only its hidden flag is checked.
TEST_F(MainFormTest, ViewTogglesHideAndShowToolbarAndStatusLine) {
  TMainForm &main = world.Start();
  main.ViewToolbar->trigger();
  EXPECT_TRUE(main.SpeedBar->isHidden());
  EXPECT_FALSE(main.SpeedBar->isEnabled());
  main.ViewToolbar->trigger();
  EXPECT_FALSE(main.SpeedBar->isHidden());
  main.ViewStatusbar->trigger();
  EXPECT_TRUE(main.StatusLine->isHidden());
  main.ViewStatusbar->trigger();
  EXPECT_FALSE(main.StatusLine->isHidden());
}
