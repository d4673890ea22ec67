// Every key of a text set names a control of a window we build, and every text the windows ask
// for is in the set, in both editions.
#include "analysis/checked_form.h"
#include "desktop_world.h"
#include "platform/radio_group.h"
#include "shell/about_box.h"
#include "shell/cho_form.h"
#include "shell/start_form.h"
#include "texts/apply_texts.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

// The parameter picks the edition: true for English, false for Chinese.
class TextKeys : public testing::TestWithParam<bool> {};

TEST_P(TextKeys, NameControlsAndCoverWhatTheWindowsAsk) {
  DesktopWorld world(TestEdition(GetParam()));
  TMainForm &main = world.Start();
  TChiForm &window = world.NewWindow();
  const TextSet &texts = world.edition.texts;

  // Each call returns the keys of that form that matched no control or property; an empty list
  // means every key was applied.
  EXPECT_EQ(ApplyTexts(&main, "MainForm", texts), QStringList());
  EXPECT_EQ(ApplyTexts(main.StartForm, "StartForm", texts), QStringList());
  EXPECT_EQ(ApplyTexts(main.ChoForm, "ChoForm", texts), QStringList());
  EXPECT_EQ(ApplyTexts(main.AboutBox, "AboutBox", texts), QStringList());
  // CheckedForm may be null, and then its keys are not applied.
  if (main.CheckedForm) {
    EXPECT_EQ(ApplyTexts(main.CheckedForm, "CheckedForm", texts), QStringList());
  }
  EXPECT_EQ(ApplyTexts(&window, "ChiForm", texts), QStringList());
  TChiForm1 &planning = world.NewPlanningDesignWindow();
  // The planning window is also a TChiForm, so it has to take both the ChiForm keys and its own
  // ChiForm1 keys.
  EXPECT_EQ(ApplyTexts(&planning, "ChiForm", texts), QStringList());
  EXPECT_EQ(ApplyTexts(&planning, "ChiForm1", texts), QStringList());
  TChiForm2 &lanePlanning = world.NewPlanningWindow();
  EXPECT_EQ(ApplyTexts(&lanePlanning, "ChiForm2", texts), QStringList());
  // The first section of each key must be msg or one of the window names listed.
  for (const QString &key : texts.Keys())
    EXPECT_TRUE(QStringList({"msg", "MainForm", "ChiForm", "ChiForm1", "ChiForm2", "StartForm", "ChoForm",
                             "AboutBox", "CheckedForm"})
                    .contains(key.section('.', 0, 0)))
        << key.toStdString() << " belongs to no window";

  // Stepping through analysis types 1, 2 and 0, typing into edt_anaman and closing each window run
  // the code that fetches texts; any fetch of an absent key is recorded for MissingKeys at the
  // end.
  for (TChiForm *w : {&window, static_cast<TChiForm *>(&planning)}) {
    for (int type : {1, 2, 0})
      w->radgro_analysis->SetItemIndex(type);
    QTest::keyClicks(w->edt_anaman, "x");
    DesktopWorld::Close(*w);
  }
  lanePlanning.M_AutoClick();
  QTest::keyClicks(lanePlanning.edt_anaman, "x");
  DesktopWorld::Close(lanePlanning);
  EXPECT_EQ(texts.MissingKeys(), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Editions, TextKeys, testing::Values(false, true),
                         [](const auto &info) { return info.param ? "English" : "Chinese"; });
