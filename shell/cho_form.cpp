/*
 * Builds the analysis-kind dialog: a radio group above OK and Cancel, with its texts applied by
 * object name. OK accepts, Cancel rejects, and Kind reads the selected index of the group.
 */
#include "shell/cho_form.h"

#include "analysis/edition.h"
#include "frame/frame.h"
#include "platform/radio_group.h"
#include "texts/apply_texts.h"

#include <QBoxLayout>
#include <QFontMetrics>
#include <QPushButton>

TChoForm::TChoForm(Frame &frame) : QDialog(frame.FrameWindow()) {
  setObjectName("ChoForm");
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
  radgro_anatype = new platform::RadioGroup(this);
  radgro_anatype->setObjectName("radgro_anatype");
  btn_ok = new QPushButton(this);
  btn_ok->setObjectName("btn_ok");
  btn_ok->setDefault(true);
  btn_cancel = new QPushButton(this);
  btn_cancel->setObjectName("btn_cancel");
  auto *buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(btn_ok);
  buttons->addWidget(btn_cancel);
  auto *column = new QVBoxLayout(this);
  column->addWidget(radgro_anatype);
  column->addLayout(buttons);
  for (const QString &key : ApplyTexts(this, "ChoForm", frame.edition().texts))
    qWarning("text %s names no control of the analysis-kind dialog", qPrintable(key));
  // This must run after the texts are applied, since the width depends on the caption they set.
  KeepTitleWhole();
  radgro_anatype->SetItemIndex(0);
  connect(btn_ok, &QPushButton::clicked, this, &TChoForm::btn_okClick);
  connect(btn_cancel, &QPushButton::clicked, this, &TChoForm::btn_cancelClick);
}

// The title bar shows the caption in a bold face, beside the window's icon and buttons; the
// dialog is made wide enough for all of it.
void TChoForm::KeepTitleWhole() {
  constexpr int kIconAndButtons = 160;
  QFont bold = font();
  bold.setBold(true);
  // The minimum width is the bold caption's width plus a fixed allowance; for example, a caption
  // 200 pixels wide gives a minimum of 360.
  setMinimumWidth(QFontMetrics(bold).horizontalAdvance(windowTitle()) + kIconAndButtons);
}

void TChoForm::showEvent(QShowEvent *event) {
  // The selection is reset on every showing, so a dialog reused after a planning choice opens on
  // operational again.
  radgro_anatype->SetItemIndex(0);
  QDialog::showEvent(event);
}

int TChoForm::Kind() const { return radgro_anatype->ItemIndex(); }

void TChoForm::btn_okClick() { accept(); }

void TChoForm::btn_cancelClick() { reject(); }
