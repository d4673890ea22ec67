// The planning window's inputs as the user meets them: typed texts committed on Enter and on
// leaving, the questions, the up-downs, the area and road types and the design level.
#include "chi_form2_fixture.h"
#include "platform/radio_group.h"
#include "platform/up_down.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

using platform::Answer;
using Event = platform::ScriptedDialogs::Event;

namespace {

// Clicks the radio button at position item among the group's QRadioButton children, as a user
// would; this assumes findChildren returns them in item order.
void ClickItem(platform::RadioGroup *group, int item) {
  group->findChildren<QRadioButton *>()[item]->click();
}

} // namespace

// An accepted AADT raises no beep or box; SFd is AADT × K × D / PHF with the default factors,
// 30000 × 0.10 × 0.55 / 0.90 = 1833.3, which falls in the first band and gives a one-way width of
// 2.
TEST_F(PlanningWindowTest, AnAcceptedAadtRecomputesAndRewritesTheReport) {
  const int reports = Reports();
  Type(w().edt_aadt, "30000");
  EXPECT_TRUE(world.dialogs.Events().empty());
  EXPECT_EQ(w().lab_SFd->text(), "1833.3");
  EXPECT_EQ(w().lab_widone->text(), "2");
  EXPECT_EQ(Reports(), reports + 1);
  EXPECT_TRUE(Page().contains("<td width=250>30000  vpd</td>"));
  EXPECT_TRUE(w().edt_aadt->isModified()) << "an accepted text keeps the changed state";
  EXPECT_TRUE(w().IsModified());
}

TEST_F(PlanningWindowTest, LeavingAnEditCommitsItLikeEnter) {
  w().edt_aadt->setFocus();
  w().edt_aadt->selectAll();
  QTest::keyClicks(w().edt_aadt, "40000");
  w().edt_phf->setFocus();
  EXPECT_EQ(w().lab_SFd->text(), "2444.4");
}

// A refused text beeps, shows its box and puts the default back; the demand flow and the report
// then follow the default, as they would had it been typed.
TEST_F(PlanningWindowTest, RefusedTextsBeepShowTheirBoxAndPutTheDefaultBack) {
  struct Case {
    // A pointer to member, so one case table can reach the edit of whichever window w() returns
    // during the loop.
    QLineEdit *TChiForm2::*edit;
    const char *before; // accepted first, so that the flow of the default shows
    const char *text;
    const char *box; // nullptr: the beep alone
    const char *reset;
    const char *flow; // lab_SFd with the default
  } cases[] = {
      {&TChiForm2::edt_aadt, "40000", "12a", nullptr, "0", "0"},
      {&TChiForm2::edt_aadt, "40000", "280001", "設計年平均交通量範圍：0 ～ 280000(vpd)", "0", "0"},
      {&TChiForm2::edt_phf, "0.8", "1.0.", nullptr, "0.90", "1833.3"},
      {&TChiForm2::edt_phf, "0.8", "0.1", "尖峰小時係數範圍0.25 ～ 1.00(建議範圍：0.75~1.00)",
       "0.90", "1833.3"},
      {&TChiForm2::edt_K, "0.2", "0.6", "尖峰小時流量因素範圍:0.01 ～ 0.50", "0.10", "1833.3"},
      {&TChiForm2::edt_D, "0.6", "0.49", "流量方向分布係數範圍:0.50 ～ 1.00(建議:0.50~0.65)",
       "0.55", "1833.3"},
  };
  for (const Case &c : cases) {
    // AADT is set each round so that SFd depends on the factor under test, and the before text
    // moves SFd off the expected value: PHF 0.8 gives 1650 / 0.8 = 2062.5 against 1833.3 for the
    // reset 0.90, so the last check proves the reset was recomputed.
    Type(w().edt_aadt, "30000");
    QLineEdit *edit = w().*c.edit;
    Type(edit, c.before);
    ASSERT_NE(w().lab_SFd->text(), c.flow) << c.before;
    world.dialogs.Clear();
    const int reports = Reports();
    Type(edit, c.text);
    EXPECT_EQ(edit->text(), c.reset) << c.text;
    EXPECT_FALSE(edit->isModified()) << "a reset clears the changed state";
    const auto &events = world.dialogs.Events();
    // The beep is always the first event; a box, when the case has one, is the second and last.
    ASSERT_EQ(events.size(), c.box ? 2u : 1u) << c.text;
    EXPECT_EQ(events[0].kind, Event::BeepSound);
    if (c.box) {
      EXPECT_EQ(events[1].text, QString::fromUtf8(c.box));
      EXPECT_EQ(events[1].caption, "警告訊息視窗");
      EXPECT_EQ(events[1].icon, platform::Icon::Warning);
    }
    EXPECT_EQ(w().lab_SFd->text(), c.flow) << c.text;
    EXPECT_EQ(Reports(), reports + 1) << c.text;
  }
  // The K and D cases reset their edits during the loop, so these positions come from the reset
  // texts: "0.55" gives 55 and "0.10" gives 10.
  EXPECT_EQ(w().UD_D->Position(), 55) << "the reset puts the up-down at the default's hundredths";
  EXPECT_EQ(w().UD_K->Position(), 10);
}

TEST_F(PlanningWindowTest, EmptyTextShowsItsMessage) {
  Type(w().edt_K, "");
  const auto boxes = world.dialogs.Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "輸入尖峰小時流量因素(K)");
  EXPECT_EQ(w().edt_K->text(), "0.10");
}

// PHF 0.7 is inside the allowed 0.25–1.00 but below the recommended 0.75, so it raises a question
// instead of a refusal; Yes keeps it, and SFd becomes 1650 / 0.7 = 2357.1.
TEST_F(PlanningWindowTest, RecommendedRangeQuestionYesKeepsNoResets) {
  Type(w().edt_aadt, "30000");
  world.dialogs.Clear();
  world.dialogs.Script(Answer::Yes);
  Type(w().edt_phf, "0.7");
  auto boxes = world.dialogs.Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "超過建議值域(0.75~1.00)，是否確定繼續?");
  EXPECT_EQ(boxes[0].caption, "Warning");
  EXPECT_EQ(boxes[0].icon, platform::Icon::Question);
  // The single event is the question box itself; a refusal would have logged a beep before its
  // box.
  EXPECT_EQ(world.dialogs.Events().size(), 1u) << "no sound before the question";
  EXPECT_EQ(w().edt_phf->text(), "0.7");
  EXPECT_EQ(w().UD_phf->Position(), 70);
  EXPECT_EQ(w().lab_SFd->text(), "2357.1");

  // Leaving the PHF edit checks it again, and asks again.
  world.dialogs.Script(Answer::Yes);
  // Moving the focus commits the PHF edit again, and since its text is still outside the
  // recommended range, the scripted Yes answers a second question.
  w().edt_D->setFocus();
  EXPECT_EQ(world.dialogs.Boxes().size(), 2u);
  EXPECT_EQ(w().edt_phf->text(), "0.7");

  world.dialogs.Clear();
  const int reports = Reports();
  world.dialogs.Script(Answer::No);
  // D 0.66 is above the recommended 0.65; No puts back "0.55" and position 55, yet the report is
  // still rewritten once.
  Type(w().edt_D, "0.66");
  EXPECT_EQ(w().edt_D->text(), "0.55");
  EXPECT_EQ(w().UD_D->Position(), 55);
  EXPECT_EQ(Reports(), reports + 1) << "No still recomputes and rewrites the report";
}

// A lone point gets past the decimal scan but is no number: its error box, then the factor's
// reset text and up-down position; the next input computes with the factors shown.
TEST_F(PlanningWindowTest, ALonePointIsNoNumberAndIsPutBack) {
  const struct {
    QLineEdit *TChiForm2::*edit;
    platform::UpDown *TChiForm2::*upDown;
    const char *reset;
    int position;
  } cases[] = {{&TChiForm2::edt_phf, &TChiForm2::UD_phf, "0.90", 90},
               {&TChiForm2::edt_K, &TChiForm2::UD_K, "0.10", 10},
               {&TChiForm2::edt_D, &TChiForm2::UD_D, "0.55", 55}};
  for (const auto &c : cases) {
    QLineEdit *edit = w().*c.edit;
    (w().*c.upDown)->SetPosition(50);
    world.dialogs.Clear();
    Type(edit, ".");
    const auto &events = world.dialogs.Events();
    ASSERT_EQ(events.size(), 2u) << c.reset;
    // A lone point gives an error sound and an error caption, unlike range refusals, which give a
    // beep and a warning box.
    EXPECT_EQ(events[0].sound, platform::Sound::Error);
    EXPECT_EQ(events[1].text, QString::fromUtf8("「.」不是有效的數字"));
    EXPECT_EQ(events[1].caption, "錯誤訊息視窗");
    EXPECT_EQ(edit->text(), c.reset);
    EXPECT_FALSE(edit->isModified());
    EXPECT_EQ((w().*c.upDown)->Position(), c.position);
  }
  world.dialogs.Clear();
  Type(w().edt_aadt, "30000");
  EXPECT_TRUE(world.dialogs.Events().empty());
  EXPECT_EQ(w().lab_SFd->text(), "1833.3");
}

TEST_F(PlanningWindowTest, UpDownsWriteTheirPositionAndAskOutsideTheRecommendedRange) {
  // One step down from 75 gives 74, below the recommended PHF range, so the click asks; No writes
  // back "0.90" and position 90, but the window still counts as modified.
  w().UD_phf->SetPosition(75);
  world.dialogs.Script(Answer::No);
  w().UD_phf->Click(platform::UpDown::Button::Down);
  auto boxes = world.dialogs.Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "超過建議值域(0.75~1.00)，是否確定繼續?");
  EXPECT_EQ(w().edt_phf->text(), "0.90");
  EXPECT_EQ(w().UD_phf->Position(), 90);
  EXPECT_TRUE(w().IsModified());

  world.dialogs.Clear();
  // One step up from 90 writes "0.91", inside the recommended range, so no dialog appears.
  w().UD_phf->Click(platform::UpDown::Button::Up);
  EXPECT_EQ(w().edt_phf->text(), "0.91");
  EXPECT_TRUE(world.dialogs.Events().empty());
  EXPECT_TRUE(w().edt_phf->isModified()) << "a click sets its edit's changed state";

  // UD_D starts at 50 beside "0.55": the first step writes 0.51.
  w().UD_D->Click(platform::UpDown::Button::Up);
  EXPECT_EQ(w().edt_D->text(), "0.51");
  // 65 is the top of the recommended D range, so the step to 66 asks, and Yes keeps "0.66".
  w().UD_D->SetPosition(65);
  world.dialogs.Script(Answer::Yes);
  w().UD_D->Click(platform::UpDown::Button::Up);
  EXPECT_EQ(world.dialogs.Boxes().size(), 1u);
  EXPECT_EQ(w().edt_D->text(), "0.66");
  w().UD_K->Click(platform::UpDown::Button::Up);
  EXPECT_EQ(w().edt_K->text(), "0.11");
}

TEST_F(PlanningWindowTest, UpDownFollowsTheTypedDecimalText) {
  world.dialogs.Script(Answer::Yes);
  // 0.555 is below the recommended PHF range, so the scripted Yes answers its question; the
  // position is 55.5 hundredths rounded up to 56.
  Type(w().edt_phf, ".555");
  EXPECT_EQ(w().UD_phf->Position(), 56) << "hundredths rounded up, from the decimal text";
  world.dialogs.Script(Answer::Yes); // leaving the PHF edit asks again
  Type(w().edt_D, ".555");
  EXPECT_EQ(w().UD_D->Position(), 56);
  Type(w().edt_K, "0.15");
  EXPECT_EQ(w().UD_K->Position(), 15);
}

TEST_F(PlanningWindowTest, AreaAndRoadTypesSetKAndD) {
  // Kept to show that returning to urban restores the urban band captions.
  const QString urbanBand = w().BandLabels[0]->text();
  // Item 1 is suburban: K and D become "0.1" and "0.6", without the defaults' trailing zeros, and
  // the road-type group is disabled but keeps its item.
  ClickItem(w().radgro_type, 1);
  EXPECT_EQ(w().edt_K->text(), "0.1");
  EXPECT_EQ(w().edt_D->text(), "0.6");
  EXPECT_EQ(w().UD_K->Position(), 10);
  EXPECT_EQ(w().UD_D->Position(), 60);
  EXPECT_FALSE(w().radgro_road->isEnabled());
  EXPECT_EQ(w().radgro_road->ItemIndex(), 0) << "the road type keeps its item";
  EXPECT_TRUE(w().TypeChanged);
  EXPECT_TRUE(w().IsModified());
  EXPECT_EQ(w().BandLabels[0]->text(), "          SF≦1870") << "the suburban level-C row";

  ClickItem(w().radgro_type, 2);
  EXPECT_EQ(w().edt_K->text(), "0.15");
  EXPECT_EQ(w().edt_D->text(), "0.65");
  EXPECT_EQ(w().UD_D->Position(), 65);

  ClickItem(w().radgro_type, 0);
  EXPECT_TRUE(w().radgro_road->isEnabled());
  EXPECT_EQ(w().BandLabels[0]->text(), urbanBand);
  // Urban with road item 1 gives K 0.09 and D 0.5; the two clicks that follow show that going back
  // to urban takes the road item still chosen into account.
  ClickItem(w().radgro_road, 1);
  EXPECT_TRUE(w().RoadChanged);
  EXPECT_EQ(w().edt_K->text(), "0.09");
  EXPECT_EQ(w().edt_D->text(), "0.5");
  EXPECT_EQ(w().UD_D->Position(), 50);
  ClickItem(w().radgro_type, 1);
  ClickItem(w().radgro_type, 0);
  EXPECT_EQ(w().edt_D->text(), "0.5") << "urban again with the radial road still chosen";
}

TEST_F(PlanningWindowTest, DesignLevelChoosesTheRowAndIsAChange) {
  // 40000 gives SFd 2444.4, above the first level-C bound, hence a one-way width of 2.5.
  Type(w().edt_aadt, "40000");
  EXPECT_EQ(w().lab_widone->text(), "2.5");
  // setCurrentIndex alone does not emit QComboBox::activated, so the test emits it to stand for
  // the user's choice of level E at index 4.
  w().cbo_los->setCurrentIndex(4);
  emit w().cbo_los->activated(4);
  EXPECT_TRUE(w().LosChanged);
  EXPECT_EQ(w().lab_widone->text(), "2") << "level E's first bound is 2570";
  EXPECT_EQ(w().BandLabels[0]->text(), "          SF≦2570");
  EXPECT_TRUE(Page().contains("<td width=250>E  級</td>"));
}

TEST_F(PlanningWindowTest, ProgramChoicesOfTypeAndLevelAreNoChange) {
  // Choices made by code leave the change flags and the modified state clear, and do not rewrite
  // K.
  w().radgro_type->SetItemIndex(2);
  w().cbo_los->setCurrentIndex(0);
  EXPECT_FALSE(w().TypeChanged);
  EXPECT_FALSE(w().LosChanged);
  EXPECT_FALSE(w().IsModified());
  EXPECT_EQ(w().edt_K->text(), "0.10") << "only the user's choice sets the factors";
}
