// The controls of the planning window as its form lays them out.
#include "planning/chi_form2.h"

#include "analysis/form_parts.h"
#include "analysis/window_panels.h"
#include "platform/radio_group.h"
#include "platform/up_down.h"
#include "texts/text_set.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace form_parts;

namespace {

// A result label: framed, so that an empty result still shows its place.
QLabel *ResultLabel(QWidget *parent, const QString &name) {
  QLabel *label = Label(parent, name);
  // A new result label reads "0" until a computation writes it or clears it.
  label->setText("0");
  label->setFrameShape(QFrame::StyledPanel);
  label->setMinimumWidth(90);
  return label;
}

} // namespace

// The column stacks the file panel, the quick-menu label and a tab with the lane-width page; its
// width stays at 260 whatever the window's size.
QWidget *TChiForm2::BuildLeftColumn() {
  auto *column = new QWidget(this);
  auto *layout = new QVBoxLayout(column);
  layout->setContentsMargins(0, 0, 0, 0);
  panel_file = new form_parts::FilePanel(column);
  // Stretch 1 gives the file panel all the height the label and the tab leave free.
  layout->addWidget(panel_file, 1);
  lab_fast = Label(column, "lab_fast");
  layout->addWidget(lab_fast);
  page_los = Named(new QTabWidget(column), "page_los");
  // The tab is added with an empty title.
  page_los->addTab(BuildLaneWidthPage(), QString());
  layout->addWidget(page_los);
  column->setFixedWidth(260);
  return column;
}

// The lane widths 2.0 to 6.5 m beside the bands of the service flow that call for them.
QWidget *TChiForm2::BuildLaneWidthPage() {
  auto *page = Named(new QWidget(page_los), "TabSheet1");
  auto *pageLayout = new QVBoxLayout(page);
  gbox_sf = Group(page, "gbox_sf");
  auto *table = new QGridLayout(gbox_sf);
  table->addWidget(Label(gbox_sf, "lab_widthHeading"), 0, 0);
  table->addWidget(Label(gbox_sf, "lab_sfHeading"), 0, 1);
  // Row 0 holds the two headings, so band k goes in row k + 1. Its width is 2.0 + 0.5·k, so k = 0
  // gives "2.0" and k = 9 gives "6.5". Column 1 of each row stays empty until CreateQuickMenu puts
  // the band label there.
  for (int k = 0; k < planning::kBands; ++k) {
    QLabel *width = Label(gbox_sf, QString("lab_width%1").arg(k));
    width->setText(QString::number(2.0 + 0.5 * k, 'f', 1));
    table->addWidget(width, k + 1, 0);
  }
  pageLayout->addWidget(gbox_sf);
  return page;
}

// Rows 3 to 5 hold geometry and level on the left with demand on the right, then the compute
// button, then the result spanning both columns. Row 6 and column 2 take the spare space, so the
// groups stay packed at the top left.
void TChiForm2::BuildInputGroups(QGridLayout &stack, QWidget *area) {
  auto *left = new QVBoxLayout;
  left->addWidget(BuildGeometry());
  left->addWidget(BuildLevel());
  left->addStretch();
  stack.addLayout(left, 3, 0);
  stack.addWidget(BuildFlow(), 3, 1, Qt::AlignTop);
  btn_com = Named(new QPushButton(area), "btn_com");
  // The button starts disabled; ModeChanged enables it only when automatic mode is off.
  btn_com->setEnabled(false);
  stack.addWidget(btn_com, 4, 1, Qt::AlignLeft);
  stack.addWidget(BuildResult(), 5, 0, 1, 2);
  stack.setRowStretch(6, 1);
  stack.setColumnStretch(2, 1);
}

QWidget *TChiForm2::BuildGeometry() {
  gbox_geo = Group(this, "gbox_geo");
  auto *row = new QHBoxLayout(gbox_geo);
  radgro_type = Named(new platform::RadioGroup(gbox_geo), "radgro_type");
  radgro_road = Named(new platform::RadioGroup(gbox_geo), "radgro_road");
  row->addWidget(radgro_type);
  row->addWidget(radgro_road);
  return gbox_geo;
}

QWidget *TChiForm2::BuildLevel() {
  gbox_los = Group(this, "gbox_los");
  auto *row = new QHBoxLayout(gbox_los);
  cbo_los = Named(new QComboBox(gbox_los), "cbo_los");
  row->addWidget(Label(gbox_los, "lab_losCaption"));
  row->addWidget(cbo_los);
  row->addWidget(Label(gbox_los, "lab_losUnit"));
  row->addStretch();
  return gbox_los;
}

QWidget *TChiForm2::BuildFlow() {
  gbox_flow = Group(this, "gbox_flow");
  auto *grid = new QGridLayout(gbox_flow);
  edt_aadt = Edit(gbox_flow, "edt_aadt", "0", 6);
  edt_phf = Edit(gbox_flow, "edt_phf", "0.90", 4);
  edt_K = Edit(gbox_flow, "edt_K", "0.10", 4);
  edt_D = Edit(gbox_flow, "edt_D", "0.55", 4);
  // The up-down positions count hundredths of the edit's value: UD_phf at 90 goes with "0.90", and
  // UD_K at 10 with "0.10".
  UD_phf = UpDown(gbox_flow, "UD_phf", 25, 100, 90);
  UD_K = UpDown(gbox_flow, "UD_K", 1, 50, 10);
  UD_D = UpDown(gbox_flow, "UD_D", 50, 100, 50);
  for (QLineEdit *edit : {edt_aadt, edt_phf, edt_K, edt_D})
    edit->setInputMethodHints(Qt::ImhPreferLatin | Qt::ImhPreferNumbers);
  lab_SFd = ResultLabel(gbox_flow, "lab_SFd");
  lab_MSF = ResultLabel(gbox_flow, "lab_MSF");
  AddRow(*grid, 0, "lab_aadtCaption", edt_aadt, "lab_aadtUnit");
  AddRow(*grid, 1, "lab_phfCaption", WithUpDown(edt_phf, UD_phf));
  AddRow(*grid, 2, "lab_KCaption", WithUpDown(edt_K, UD_K));
  AddRow(*grid, 3, "lab_DCaption", WithUpDown(edt_D, UD_D));
  AddRow(*grid, 4, "lab_SFdCaption", lab_SFd, "lab_SFdUnit");
  AddRow(*grid, 5, "lab_MSFCaption", lab_MSF, "lab_MSFUnit");
  return gbox_flow;
}

QWidget *TChiForm2::BuildResult() {
  gbox_result = Group(this, "gbox_result");
  auto *grid = new QGridLayout(gbox_result);
  lab_widone = ResultLabel(gbox_result, "lab_widone");
  lab_widtwo = ResultLabel(gbox_result, "lab_widtwo");
  AddRow(*grid, 0, "lab_widoneCaption", lab_widone, "lab_widoneUnit");
  AddRow(*grid, 1, "lab_widtwoCaption", lab_widtwo, "lab_widtwoUnit");
  grid->setColumnStretch(3, 1);
  return gbox_result;
}

// The quick menu: the groups of the data area, and the way back to the top. The ten band labels
// of the lane-width table come with it, with the captions of the example table row.
void TChiForm2::CreateQuickMenu() {
  // The group titles are read here, after the constructor applied the texts, so the menu shows the
  // captions the groups show.
  AddQuickMenu({texts().Get("msg.PlanningQuickMenuFirst"), gbox_geo->title(),
                texts().Get("msg.PlanningQuickMenuLevel"), gbox_flow->title(), gbox_result->title(),
                texts().Get("msg.PlanningQuickMenuLast")},
               {panel_basdata, gbox_geo, gbox_los, gbox_flow, gbox_result});
  cbo_fast->setFixedHeight(25);

  // This cast relies on BuildLaneWidthPage having given gbox_sf a QGridLayout.
  auto *table = static_cast<QGridLayout *>(gbox_sf->layout());
  const QString first = QString(23, ' ') + "SF≦2370" + QString(13, ' ');
  // These captions are only the starting texts. ComputeDemandFlow replaces them whenever
  // BandCaptions gives some for the chosen area type and level. The list has ten entries and is
  // indexed up to kBands.
  const QStringList captions = {first,           "2370＜SF≦2610", "2610＜SF≦2850", "2850＜SF≦3090",
                                "3090＜SF≦3330", "3330＜SF≦3560", "3560＜SF≦3800", "3800＜SF≦4040",
                                "4040＜SF≦4280", "4280＜SF≦4510"};
  QFont bold = font();
  bold.setBold(true);
  bold.setPointSize(9);
  for (int k = 0; k < planning::kBands; ++k) {
    QLabel *band = Label(gbox_sf, QString("BandLabel%1").arg(k));
    band->setFixedSize(137, 16);
    band->setAlignment(Qt::AlignCenter);
    band->setFont(bold);
    band->setStyleSheet("color: #800000; background-color: #acff59");
    band->setText(captions[k]);
    // Each band sits in column 1 beside the width of the same row; BandLabels keeps it so the
    // captions can be rewritten later.
    table->addWidget(band, k + 1, 1);
    BandLabels[k] = band;
  }
}
