// The planning window's project record: the 17 lines it writes, and a record written by the
// window and read back into a new window.
#include "analysis/project_record.h"
#include "analysis/window_panels.h"
#include "chi_form2_fixture.h"
#include "planning/planning_inputs.h"
#include "platform/radio_group.h"
#include "platform/up_down.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>

namespace {

// Records are parsed with the planning window's input rules; each read-back below uses them.
const analysis::RecordRules kRules{.planningInputs = planning::PlanningInputRules()};

// Reads the whole file; the result of open is not checked, so a file that cannot be opened yields
// an empty string.
std::string ReadAll(const QString &path) {
  QFile file(path);
  file.open(QIODevice::ReadOnly);
  return file.readAll().toStdString();
}

} // namespace

TEST_F(PlanningWindowTest, SavesTheSeventeenLinesOfItsRecord) {
  QTemporaryDir folder;
  // Button 1 picks the suburban area, which sets K and D; the two setText calls then write "0.10"
  // and "0.55" directly, and those are what the record holds.
  w().radgro_type->findChildren<QRadioButton *>()[1]->click();
  w().edt_K->setText("0.10");
  w().edt_D->setText("0.55");
  // 280000 × 0.10 × 0.55 / 0.90 = 17111 vph lies above every band, so both width lines carry the
  // over-range texts.
  Type(w().edt_aadt, "280000");
  // The expected lines show that spaces and the tab in the analyst and company texts are dropped
  // in the record.
  QTest::keyClicks(w().edt_anaman, "Wang Da Ming");
  w().edt_compan->setText("交通 顧問\t公司");
  w().DateTimePicker->setDate(QDate(2024, 3, 5));
  // The focus ends on an edit, so the save runs with a focused edit.
  w().edt_aadt->setFocus();
  const QString path = folder.path() + "/p.RQF";
  ASSERT_TRUE(w().SaveProject(path));
  EXPECT_EQ(ReadAll(path), "2\n"
                           "機車專用道規劃分析\n"
                           "WangDaMing\n"
                           "交通顧問公司\n"
                           "2024/3/5\n"
                           "???\n???\n???\n???\n???\n???\n"
                           "1\n"
                           "0\n"
                           "280000  0.90\n"
                           "2\n"
                           "0.10  0.55\n"
                           "<超過6.5>  <超過13.0>\n")
      << "17111 vph is above the suburban level-C row; the road type keeps its item";
  // A second save must reproduce the file byte for byte.
  const std::string first = ReadAll(path);
  ASSERT_TRUE(w().SaveProject(path));
  EXPECT_EQ(ReadAll(path), first) << "saving twice writes the same bytes";
}

TEST_F(PlanningWindowTest, AnEmptiedInputIsSavedAsItsResetText) {
  QTemporaryDir folder;
  // The edit is emptied without a commit, yet the save writes the reset text "0.10", and the
  // parser accepts it.
  w().edt_K->setText("");
  const QString path = folder.path() + "/p.RQF";
  ASSERT_TRUE(w().SaveProject(path));
  const std::optional<analysis::ProjectRecord> record =
      analysis::parseProjectRecord(ReadAll(path), kRules).record;
  ASSERT_TRUE(record);
  EXPECT_EQ(record->KFactor, "0.10");
}

TEST_F(PlanningWindowTest, TheFocusedEditIsCommittedBeforeSaving) {
  QTemporaryDir folder;
  // "0.2" is below the PHF minimum of 0.25; the save commits the focused edit first, so the
  // refusal puts "0.90" back before the record is written.
  w().edt_phf->setFocus();
  w().edt_phf->selectAll();
  QTest::keyClicks(w().edt_phf, "0.2");
  ASSERT_TRUE(w().SaveProject(folder.path() + "/p.RQF"));
  EXPECT_EQ(w().edt_phf->text(), "0.90") << "the refused text was put back before it was saved";
  EXPECT_EQ(analysis::parseProjectRecord(ReadAll(folder.path() + "/p.RQF"), kRules).record->PHF,
            "0.90");
}

// A lone point left in the focused factor is put back before the save: the record opens again.
TEST_F(PlanningWindowTest, ALonePointInTheFocusedEditIsNeverSaved) {
  QTemporaryDir folder;
  w().edt_K->setFocus();
  w().edt_K->selectAll();
  QTest::keyClicks(w().edt_K, ".");
  const QString path = folder.path() + "/p.RQF";
  ASSERT_TRUE(w().SaveProject(path));
  EXPECT_EQ(w().edt_K->text(), "0.10");
  EXPECT_EQ(analysis::parseProjectRecord(ReadAll(path), kRules).record->KFactor, "0.10");
  // Opening the saved file through the main window shows that the record loads again with K
  // "0.10".
  ASSERT_TRUE(world.main().OpenProjectFile(path));
  auto *opened = dynamic_cast<TChiForm2 *>(world.main().ActiveChild());
  ASSERT_TRUE(opened);
  EXPECT_EQ(opened->edt_K->text(), "0.10");
}

TEST_F(PlanningWindowTest, ASaveToAFolderThatCannotBeWrittenFails) {
  // The subfolder does not exist, so the write fails and SaveProject returns false.
  EXPECT_FALSE(w().SaveProject(world.UserDataFolder() + "/no such folder/p.RQF"));
}

TEST_F(PlanningWindowTest, ARecordReadsBackIntoANewWindowValueForValue) {
  QTemporaryDir folder;
  // Road item 1 sets K 0.09 and D 0.5, which the copy must show as "0.5" and as positions 9 and
  // 50.
  w().radgro_road->findChildren<QRadioButton *>()[1]->click();
  w().cbo_los->setCurrentIndex(3);
  emit w().cbo_los->activated(3);
  Type(w().edt_aadt, "45000");
  w().edt_anayear->setText("2031");
  w().DateTimePicker->setDate(QDate(2023, 11, 30));
  const QString path = folder.path() + "/round.RQF";
  ASSERT_TRUE(w().SaveProject(path));
  const analysis::RecordReading reading = analysis::readProjectFile(path.toStdString(), kRules);
  ASSERT_TRUE(reading.record);

  // A fresh window loaded from the parsed record must collect the same record and show the same
  // SFd and band captions; it also starts unmodified with no change flags, so closing it asks
  // nothing.
  TChiForm2 &copy = world.NewPlanningWindow();
  copy.LoadProject(*reading.record);
  EXPECT_EQ(copy.CollectRecord(), w().CollectRecord());
  EXPECT_EQ(copy.DateTimePicker->date(), QDate(2023, 11, 30));
  EXPECT_EQ(copy.edt_D->text(), "0.5");
  EXPECT_EQ(copy.UD_D->Position(), 50);
  EXPECT_EQ(copy.UD_K->Position(), 9);
  EXPECT_EQ(copy.UD_phf->Position(), 90);
  EXPECT_EQ(copy.lab_SFd->text(), w().lab_SFd->text());
  EXPECT_EQ(copy.BandLabels[0]->text(), w().BandLabels[0]->text());
  EXPECT_FALSE(copy.IsModified());
  EXPECT_FALSE(copy.HasUnsavedChanges());
  EXPECT_FALSE(copy.TypeChanged || copy.RoadChanged || copy.LosChanged);
  world.dialogs.Clear();
  EXPECT_TRUE(DesktopWorld::Close(copy)) << "a window just loaded closes without a question";
  EXPECT_TRUE(world.dialogs.Boxes().empty());
}

TEST_F(PlanningWindowTest, ARecordOfARuralAreaDisablesTheRoadTypeAndKeepsItsFactors) {
  // The window's own record is changed to a rural area with road item 1, factors other than the
  // defaults, and PHF "0".
  analysis::ProjectRecord r = w().CollectRecord();
  r.AreaType = 2;
  r.RoadType = 1;
  r.KFactor = "0.12";
  r.DFactor = "0.6";
  r.PHF = "0";
  TChiForm2 &copy = world.NewPlanningWindow();
  copy.LoadProject(r);
  // Rural disables the road group, but the loaded item 1 stays, and K keeps the file's 0.12
  // instead of the rural 0.15.
  EXPECT_FALSE(copy.radgro_road->isEnabled());
  EXPECT_EQ(copy.radgro_road->ItemIndex(), 1);
  EXPECT_EQ(copy.edt_K->text(), "0.12");
  EXPECT_EQ(copy.UD_K->Position(), 12);
  EXPECT_EQ(copy.lab_SFd->text(), "") << "a PHF of 0 from a file gives no SFd";
  EXPECT_FALSE(copy.IsModified());
}

TEST_F(PlanningWindowTest, TheShippedSampleOpensAsItWasSaved) {
  const analysis::RecordReading reading =
      analysis::readProjectFile(std::string(DATA_DIR) + "/PlanningSample.RQF", kRules);
  ASSERT_TRUE(reading.record);
  ASSERT_EQ(reading.record->Kind, 2);
  TChiForm2 &sample = world.NewPlanningWindow();
  sample.LoadProject(*reading.record);
  // The computed SFd and the widths read from the file must agree, and collecting the record again
  // must equal what was read.
  EXPECT_EQ(sample.lab_SFd->text(), "3300");
  EXPECT_EQ(sample.lab_widone->text(), QString::fromStdString(reading.record->OneWayWidth));
  EXPECT_EQ(sample.lab_widtwo->text(), QString::fromStdString(reading.record->TwoWayWidth));
  EXPECT_EQ(sample.CollectRecord(), *reading.record) << "saving it again changes nothing";
}

// Through the frame's commands: Save (Save As for a new window), Close, then File > Open.
TEST_F(PlanningWindowTest, RoundTripThroughSaveAndOpen) {
  QTemporaryDir folder;
  // Button 2 picks rural, so the road group must also be disabled in the reopened window.
  w().radgro_type->findChildren<QRadioButton *>()[2]->click();
  Type(w().edt_aadt, "52000");
  QTest::keyClicks(w().edt_prodescript, "Plan A");
  const QString path = folder.path() + "/rural.RQF";
  // A new window has no file yet, so FileSave goes through Save As, whose file dialog is answered
  // with this path.
  world.dialogs.ScriptFile(path);
  world.main().FileSave(w());
  ASSERT_FALSE(w().IsModified());
  EXPECT_EQ(w().ProjectFile(), path);
  EXPECT_FALSE(w().TypeChanged) << "a save clears the change flags";
  EXPECT_FALSE(w().edt_aadt->isModified());
  // The formatted record is kept so it can be compared with the reopened window after this one
  // closes.
  const std::string saved = analysis::formatProjectRecord(w().CollectRecord());
  ASSERT_TRUE(DesktopWorld::Close(w()));

  world.dialogs.ScriptFile(path);
  ASSERT_TRUE(world.main().FileOpen());
  ASSERT_EQ(world.main().Children().size(), 1);
  auto *opened = dynamic_cast<TChiForm2 *>(world.main().ActiveChild());
  ASSERT_TRUE(opened);
  EXPECT_EQ(opened->Tag(), 2);
  EXPECT_EQ(opened->ProjectFile(), path);
  EXPECT_EQ(opened->windowTitle(), "rural.RQF");
  EXPECT_EQ(analysis::formatProjectRecord(opened->CollectRecord()), saved);
  // The description typed with a space comes back as "PlanA", because spaces are dropped on save.
  EXPECT_EQ(opened->edt_prodescript->text(), "PlanA");
  EXPECT_FALSE(opened->radgro_road->isEnabled());
  EXPECT_FALSE(opened->IsModified());
  EXPECT_FALSE(world.main().FileSaveItem->isEnabled()) << "a loaded window has nothing to save";
}

TEST_F(PlanningWindowTest, TheFilePanelOpensAProjectFileInANewWindow) {
  QTemporaryDir folder;
  const QString path = folder.path() + "/p.RQF";
  ASSERT_TRUE(w().SaveProject(path));
  const int windows = world.main().Children().size();
  // The emitted signal stands for a user picking a file in the panel.
  emit w().panel_file->FileChosen(path);
  EXPECT_EQ(world.main().Children().size(), windows + 1);
  EXPECT_TRUE(world.openedFiles.empty()) << "a project file is never handed to the desktop";
  EXPECT_TRUE(dynamic_cast<TChiForm2 *>(world.main().ActiveChild()));
}
