/*
 * Builds the planning window and computes its one result chain. The constructor lays out the form,
 * applies the texts, sets the default choices and runs FormCreate. FormCreate loads the lane-width
 * table, then runs the first computation and places the window in the frame. From then on,
 * ComputeDemandFlow reads the demand edits into SFd; in automatic mode ShowLaneWidth looks the
 * width up in SfTable, and the table's band captions are refreshed. Every computation ends in
 * WriteReport, which builds the page from ReportValues, so the report follows the labels as they
 * stand.
 */
#include "planning/chi_form2.h"

#include "analysis/chi_form1.h"
#include "analysis/edition.h"
#include "analysis/form_parts.h"
#include "analysis/window_panels.h"
#include "frame/frame.h"
#include "frame/services.h"
#include "planning/planning_report.h"
#include "platform/radio_group.h"
#include "texts/apply_texts.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>

namespace {

std::string Text(const QLabel *label) { return label->text().toStdString(); }
std::string Text(const QLineEdit *edit) { return edit->text().toStdString(); }

// QFile::encodeName gives the path in the local file-system encoding, so the std::filesystem path
// names the same file Qt would.
std::filesystem::path FilePath(const QString &path) {
  return std::filesystem::path(QFile::encodeName(path).toStdString());
}

} // namespace

TChiForm2::TChiForm2(Frame &main) : ProjectWindow(main) {
  setObjectName("ChiForm2");
  BuildForm(600);
  for (const QString &key : ApplyTexts(this, "ChiForm2", texts()))
    qWarning("text %s names no control of the planning window", qPrintable(key));
  // These defaults are set before WireInputs connects the handlers, so none of the click handlers
  // runs for them and no changed flag is set.
  radgro_type->SetItemIndex(0);
  radgro_road->SetItemIndex(0);
  cbo_los->setCurrentIndex(2);
  FormCreate();
  WireInputs();
  WireCommands();
}

void TChiForm2::FormCreate() {
  main_.ShowWindowCommands();
  DateTimePicker->setDate(QDate::currentDate());
  FixReportFile();
  // The table must be in place before the first computation, which looks widths and band captions
  // up in it.
  LoadSfTable();
  CreateQuickMenu();
  // Automatic mode is set before the first computation so that it shows the lane widths at once.
  AutoMode = true;
  // This first page comes before any computation; ComputeDemandFlow writes it again with the
  // results.
  WriteReport();
  ComputeDemandFlow();
  main_.AddChild(this);
  // The English edition leaves the current folder as it is and starts the panel there.
  panel_file->PointAt(main_.edition().planningOpensDataFolder ? main_.AppDataFilePath(QString())
                                                              : QDir::currentPath());
}

// A missing, short or unreadable table is reported once; the window works on with zeros in the
// cells not read, so that every look-up above zero finds no width.
void TChiForm2::LoadSfTable() {
  analysis::TableLoad loaded =
      analysis::LoadTable(analysis::TableFile::Sf, FilePath(main_.SfTablePath));
  // A missing file keeps the Chinese message and caption; a short or unreadable one is this
  // program's own report.
  if (loaded.status == analysis::TableStatus::Missing)
    ShowError(QString::fromStdString(loaded.message));
  else if (!loaded.ok())
    ShowFailure(QString::fromStdString(loaded.message));
  SfTable = std::move(loaded.table);
}

// SFd from the demand texts as they stand. Texts that give no SFd (a PHF of 0, a text that is no
// number) leave every result empty rather than show a value the inputs do not give.
void TChiForm2::ComputeDemandFlow() {
  const planning::DemandFlowInputs in{
      Text(edt_aadt),           Text(edt_phf),          Text(edt_K), Text(edt_D),
      radgro_type->ItemIndex(), cbo_los->currentIndex()};
  const planning::DemandFactors factors = planning::ReadDemandFactors(in);
  // A factor the texts do not give is kept as 0.
  FactorK = factors.k.value_or(0);
  FactorD = factors.d.value_or(0);
  const std::optional<float> sfd = planning::DesignServiceFlow(factors);
  if (sfd) {
    lab_SFd->setText(QString::fromStdString(planning::FlowText(*sfd)));
    if (AutoMode)
      ShowLaneWidth(*sfd);
  } else {
    for (QLabel *result : {lab_SFd, lab_MSF, lab_widone, lab_widtwo})
      result->clear();
    // -1 marks that no width was looked up.
    OneWayWidth = -1;
  }
  // When no captions come back, the band labels keep their present texts.
  if (const auto captions = planning::BandCaptions(SfTable, in.areaType, in.level))
    for (int k = 0; k < planning::kBands; ++k)
      BandLabels[k]->setText(QString::fromStdString((*captions)[k]));
  WriteReport();
}

void TChiForm2::ShowLaneWidth(float sfd) {
  // LookUpLaneWidth also writes lab_MSF as it goes, so the maximum service flow and the widths are
  // shown together.
  OneWayWidth = LookUpLaneWidth(sfd);
  planning::LaneWidth width;
  width.width = OneWayWidth;
  const planning::LaneWidthTexts shown = planning::LaneWidthTextsOf(width);
  lab_widone->setText(QString::fromStdString(shown.oneWay));
  lab_widtwo->setText(QString::fromStdString(shown.twoWay));
}

float TChiForm2::LookUpLaneWidth(float sfd) {
  const planning::LaneWidth width =
      planning::LookUpLaneWidth(SfTable, sfd, radgro_type->ItemIndex(), cbo_los->currentIndex());
  lab_MSF->setText(QString::fromStdString(planning::LaneWidthTextsOf(width).maxServiceFlow));
  return width.width;
}

planning::PlanningReportValues TChiForm2::ReportValues() const {
  planning::PlanningReportValues v;
  v.LogoPath = main_.LogoPath.toStdString();
  v.SmallLogoPath = main_.SmallLogoPath.toStdString();
  v.basicData = ReportBasicData(DateTimePicker->date().toString(form_parts::kDateFormat));
  v.edt_aadt = Text(edt_aadt);
  v.edt_phf = Text(edt_phf);
  v.edt_K = Text(edt_K);
  v.edt_D = Text(edt_D);
  v.cbo_los = cbo_los->currentText().toStdString();
  v.lab_MSF = Text(lab_MSF);
  v.radgro_type = radgro_type->ItemIndex();
  const auto itemText = [](const platform::RadioGroup *group) {
    const int item = group->ItemIndex();
    const QStringList items = group->Items();
    // An index outside the items, such as -1 when nothing is chosen, gives an empty text.
    return item >= 0 && item < items.size() ? items[item].toStdString() : std::string();
  };
  v.areaTypeText = itemText(radgro_type);
  v.roadTypeText = itemText(radgro_road);
  v.lab_widone = Text(lab_widone);
  v.lab_widtwo = Text(lab_widtwo);
  v.lab_SFd = Text(lab_SFd);
  return v;
}

void TChiForm2::WriteReport() { ShowReportPage(planning::PlanningReportPage(ReportValues())); }

bool TChiForm2::HasUnsavedChanges() const {
  // The base window's state and the three choice flags are checked first; then the four demand
  // edits.
  if (ProjectWindow::HasUnsavedChanges() || TypeChanged || RoadChanged || LosChanged)
    return true;
  for (QLineEdit *edit : {edt_aadt, edt_phf, edt_K, edt_D})
    if (edit->isModified())
      return true;
  return false;
}

void TChiForm2::ClearChangedFlags() {
  // The basic-data edits are cleared too, but HasUnsavedChanges reads only the four demand edits
  // itself.
  for (QLineEdit *edit : BasicDataEdits())
    edit->setModified(false);
  for (QLineEdit *edit : {edt_aadt, edt_phf, edt_K, edt_D})
    edit->setModified(false);
  TypeChanged = RoadChanged = LosChanged = false;
}

AnalysisWindow *MakeProjectWindow(Frame &main, int kind) {
  // Only kind 2 is served here; every other kind goes on to MakeAnalysisWindow.
  if (kind == 2)
    return new TChiForm2(main);
  return MakeAnalysisWindow(main, kind);
}
