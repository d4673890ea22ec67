// The commands of the analysis windows beyond those every project window has: the quick menu's
// groups, the help of the separation types, the groups that let the wheel scroll the data area,
// what a change of mode recomputes and the data check.
#include "analysis/chi_form.h"

#include "analysis/checked_form.h"
#include "analysis/edition.h"
#include "analysis/help_topics.h"
#include "analysis/numbers.h"
#include "analysis/window_panels.h"
#include "frame/frame.h"
#include "platform/radio_group.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>

void TChiForm::WireCommands() {
  WireCommonCommands();
  for (QWidget *control :
       std::initializer_list<QWidget *>{gbox_result, gbox_newResult, Cbo_LSep, Cbo_RSep})
    control->installEventFilter(this);
  connect(DataChecked, &QAction::triggered, this, &TChiForm::DataCheckedClick);
}

bool TChiForm::CommandEvent(QObject *watched, QEvent *event) {
  if (BasicDataEvent(watched, event))
    return false;
  if (watched == Cbo_LSep || watched == Cbo_RSep) {
    if (event->type() == QEvent::KeyPress && HandlerKey(event) == Qt::Key_F1 &&
        main_.edition().separationHelp)
      ShowHelpTopic(analysis::kBasicDataHelpId);
    return false;
  }
  // A click on the data area or on a results group lets the wheel scroll the data area.
  if (watched != sbox_data->viewport() && watched != gbox_result && watched != gbox_newResult)
    return false;
  return DataAreaEvent(event);
}

// The quick menu: the groups of the data area by their captions, and the way back to the top.
void TChiForm::CreateQuickMenu() {
  const QList<QWidget *> groups = {panel_basdata, radgro_analysis, gbox_geo, gbox_signal,
                                   gbox_flow};
  AddQuickMenu({texts().Get("msg.QuickMenuFirst"), radgro_analysis->title(), gbox_geo->title(),
                gbox_signal->title(), gbox_flow->title(), texts().Get("msg.QuickMenuLast")},
               groups);
}

void TChiForm::ModeChanged() {
  if (AutoMode) {
    ComputeCapacity();
    WriteReport();
  }
}

// The window is shown first; a value that is no number is reported and the window keeps its
// last page.
void TChiForm::DataCheckedClick() {
  TCheckedForm *check = main_.CheckedForm;
  if (!check)
    return;
  check->show();
  check->raise();
  const std::optional<long long> q60 = analysis::scaledTruncated(edt_Q60->text().toStdString(), 1);
  const std::optional<long long> length =
      analysis::scaledTruncated(edt_length->text().toStdString(), 1);
  const std::optional<float> w90 = analysis::parseSingle(lab_W90->text().toStdString());
  auto whole = [](std::optional<long long> v) { return v && *v >= INT32_MIN && *v <= INT32_MAX; };
  for (const auto &[ok, text] :
       {std::pair{whole(q60), edt_Q60->text()}, std::pair{whole(length), edt_length->text()},
        std::pair{w90.has_value(), lab_W90->text()}})
    if (!ok) {
      ShowFailure(texts().Get("msg.NotANumber").arg(text));
      return;
    }
  check->Q60 = static_cast<std::int32_t>(*q60);
  check->SegmentLength = static_cast<std::int32_t>(*length);
  check->W90 = *w90;
  check->RunDataCheck(window_);
}
