/*
 * Checks three platform widgets through their public calls and through signals recorded with
 * QSignalSpy. It covers the up-down control's clamped stepping and its writes into an associated
 * edit, the radio group's index and its two signals, and the status bar's texts kept per panel.
 */
#include "platform/panel_status_bar.h"
#include "platform/radio_group.h"
#include "platform/up_down.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <gtest/gtest.h>

using platform::UpDown;

// The range is 0..3 and the increment 2. Down at 0 stays 0 with no signal. Up goes to 2, then to 3
// rather than 4, both signalled. Up at 3 stays with no signal, and Down goes back to 1. Only
// clicks that move the position emit Clicked.
TEST(UpDown, StepsWithinItsRangeAndReportsOnlyMoves) {
  UpDown upDown;
  upDown.SetRange(0, 3);
  upDown.SetIncrement(2);
  QSignalSpy clicked(&upDown, &UpDown::Clicked);
  const struct {
    UpDown::Button button;
    int position;
    int clicks;
  } steps[] = {{UpDown::Button::Down, 0, 0},
               {UpDown::Button::Up, 2, 1},
               {UpDown::Button::Up, 3, 2},
               {UpDown::Button::Up, 3, 2},
               {UpDown::Button::Down, 1, 3}};
  for (const auto &step : steps) {
    upDown.Click(step.button);
    EXPECT_EQ(upDown.Position(), step.position);
    EXPECT_EQ(clicked.size(), step.clicks);
  }
}

// Only a click writes text into the edit. Narrowing the range to 10..20 pulls position 5 up to the
// new bottom of 10.
TEST(UpDown, WritesItsPositionIntoTheAssociatedEditOnly) {
  QLineEdit edit("700");
  UpDown upDown;
  upDown.SetRange(0, 9999);
  upDown.SetPosition(700);
  upDown.SetAssociate(&edit);
  upDown.Click(UpDown::Button::Up);
  EXPECT_EQ(edit.text(), "701");
  upDown.SetPosition(5);
  EXPECT_EQ(edit.text(), "701") << "a position set by the program writes no text";
  upDown.SetRange(10, 20);
  EXPECT_EQ(upDown.Position(), 10);
}

// -1 means no item is chosen. A repeated SetItemIndex(2) emits nothing, and new captions of the
// same count keep index 2 silently.
TEST(RadioGroup, SelectsByIndexAndReportsChanges) {
  platform::RadioGroup group;
  group.SetItems({"a", "b", "c"});
  QSignalSpy changed(&group, &platform::RadioGroup::ItemIndexChanged);
  EXPECT_EQ(group.ItemIndex(), -1);
  group.SetItemIndex(2);
  group.SetItemIndex(2);
  EXPECT_EQ(group.ItemIndex(), 2);
  EXPECT_EQ(changed.size(), 1);
  group.SetItems({"x", "y", "z"});
  EXPECT_EQ(group.ItemIndex(), 2) << "new captions keep the choice";
  EXPECT_EQ(group.Items(), QStringList({"x", "y", "z"}));
  EXPECT_EQ(changed.size(), 1);
}

// Clicked carries the newly chosen index as its first argument.
TEST(RadioGroup, ClickedOnlyWhenTheUserChoosesAnotherItem) {
  platform::RadioGroup group;
  group.SetItems({"a", "b"});
  QSignalSpy clicked(&group, &platform::RadioGroup::Clicked);
  group.SetItemIndex(0);
  const QList<QRadioButton *> buttons = group.findChildren<QRadioButton *>();
  buttons[0]->click();
  EXPECT_EQ(clicked.size(), 0) << "the chosen item clicked again, after a choice by the program";
  buttons[1]->click();
  ASSERT_EQ(clicked.size(), 1);
  EXPECT_EQ(clicked[0][0].toInt(), 1);
  buttons[1]->click();
  EXPECT_EQ(clicked.size(), 1);
}

// There is one value per panel. Text for panel 7, past the three panels, is dropped, and reading
// that panel gives an empty string.
TEST(PanelStatusBar, KeepsTextsPerPanel) {
  platform::PanelStatusBar bar({600, 50, 50});
  bar.SetPanelText(1, "notice");
  bar.SetPanelText(7, "nowhere");
  EXPECT_EQ(bar.PanelText(0), "");
  EXPECT_EQ(bar.PanelText(1), "notice");
  EXPECT_EQ(bar.PanelText(7), "");
  EXPECT_EQ(bar.PanelCount(), 3);
}
