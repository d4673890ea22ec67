// The commands of the planning window beyond those every project window has: the groups that
// let the wheel scroll the data area, what a change of mode does and the compute button.
#include "planning/chi_form2.h"

#include "analysis/window_panels.h"
#include "planning/demand_flow.h"

#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>

void TChiForm2::WireCommands() {
  WireCommonCommands();
  for (QWidget *control : {gbox_flow, gbox_result})
    control->installEventFilter(this);
  // Every text the user changes marks the window, so that closing it asks to save.
  for (QLineEdit *edit : findChildren<QLineEdit *>())
    connect(edit, &QLineEdit::textEdited, this, &TChiForm2::MarkModified);
  connect(btn_com, &QPushButton::clicked, this, &TChiForm2::btn_comClick);
}

bool TChiForm2::CommandEvent(QObject *watched, QEvent *event) {
  if (BasicDataEvent(watched, event))
    return false;
  // A click on the data area or on the demand and result groups lets the wheel scroll the data
  // area.
  if (watched != sbox_data->viewport() && watched != gbox_flow && watched != gbox_result)
    return false;
  return DataAreaEvent(event);
}

void TChiForm2::ModeChanged() { btn_com->setEnabled(!AutoMode); }

// Looks the widths up for the flow as shown: SFd to five significant digits. An empty SFd (the
// inputs give none) looks nothing up.
void TChiForm2::btn_comClick() {
  if (const std::optional<float> sfd = planning::ReadFlowText(lab_SFd->text().toStdString()))
    ShowLaneWidth(*sfd);
}
