/*
 * Builds the about box at fixed geometry: a sunken panel with a drawn icon, the name, version,
 * help link and platform labels and a hidden picture, then a group with a second picture and the
 * read-only update record, then an OK button. Texts come from the edition's text set by object
 * name, so each object name must match its text key. An event filter on the link label and on the
 * record's viewport turns a mouse release into CommentsClick and a double-click into
 * Memo_updateDblClick.
 */
#include "shell/about_box.h"

#include "analysis/edition.h"
#include "frame/frame.h"
#include "frame/services.h"
#include "platform/help.h"
#include "texts/apply_texts.h"

#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTextEdit>

namespace {

// The pictures of the box, drawn here: a lane with its markings and a motorcycle's wheels.
QPixmap Picture(QSize size, QColor ground, QColor marking) {
  // Every coordinate scales with the size. Two edge lines converge toward the top, and a dashed
  // white line runs the full height. Two wheels of radius w/10 sit at two thirds of the height,
  // joined through the middle. For 60 by 57, the wheels have radius 6 at (24, 38) and (36, 38).
  QPixmap picture(size);
  picture.fill(ground);
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  const int w = size.width(), h = size.height();
  p.setPen(QPen(marking, 3));
  p.drawLine(w / 4, h, w * 2 / 5, 0);
  p.drawLine(w * 3 / 4, h, w * 3 / 5, 0);
  p.setPen(QPen(Qt::white, 2, Qt::DashLine));
  p.drawLine(w / 2, h, w / 2, 0);
  p.setPen(QPen(QColor(40, 40, 40), 3));
  p.drawEllipse(QPoint(w * 2 / 5, h * 2 / 3), w / 10, w / 10);
  p.drawEllipse(QPoint(w * 3 / 5, h * 2 / 3), w / 10, w / 10);
  p.drawLine(w * 2 / 5, h * 2 / 3, w / 2, h / 2);
  p.drawLine(w / 2, h / 2, w * 3 / 5, h * 2 / 3);
  return picture;
}

QLabel *PictureLabel(QWidget *parent, const char *name, QRect place, const QPixmap &picture) {
  auto *label = new QLabel(parent);
  label->setObjectName(name);
  label->setGeometry(place);
  // Each picture is drawn at its label's size, so the scaling leaves it as it is; KeepAspectRatio
  // matters only when the sizes differ.
  label->setPixmap(picture.scaled(place.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
  return label;
}

QLabel *TextLabel(QWidget *parent, const char *name, QRect place) {
  auto *label = new QLabel(parent);
  label->setObjectName(name);
  label->setGeometry(place);
  return label;
}

} // namespace

TAboutBox::TAboutBox(Frame &frame) : QDialog(frame.FrameWindow()), frame_(frame) {
  setObjectName("AboutBox");
  setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  setFixedSize(499, 275);

  auto *panel = new QFrame(this);
  panel->setObjectName("Panel1");
  panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  panel->setGeometry(8, 8, 483, 112);
  Panel1 = panel;
  ProgramIcon = PictureLabel(Panel1, "ProgramIcon", {12, 12, 60, 57},
                             Picture({60, 57}, QColor(0, 128, 192), QColor(255, 255, 128)));
  ProgramIcon->setScaledContents(true);
  ProductName = TextLabel(Panel1, "ProductName", {88, 10, 260, 22});
  QFont big = ProductName->font();
  big.setPointSize(big.pointSize() + 4);
  big.setBold(true);
  ProductName->setFont(big);
  Version = TextLabel(Panel1, "Version", {88, 36, 280, 20});
  Comments = TextLabel(Panel1, "Comments", {88, 58, 270, 20});
  Comments->setWordWrap(true);
  Comments->setCursor(Qt::PointingHandCursor);
  QFont link = Comments->font();
  link.setUnderline(true);
  Comments->setFont(link);
  Comments->setStyleSheet("color: #0000ff");
  Comments->installEventFilter(this);
  lab_platform = TextLabel(Panel1, "lab_platform", {88, 82, 270, 20});
  Img_hide = PictureLabel(Panel1, "Img_hide", {368, 8, 73, 65},
                          Picture({73, 65}, QColor(0, 96, 0), QColor(255, 200, 0)));
  Img_hide->hide();

  gbox_update = new QGroupBox(this);
  gbox_update->setObjectName("gbox_update");
  gbox_update->setGeometry(8, 126, 483, 104);
  Image1 = PictureLabel(gbox_update, "Image1", {10, 22, 73, 73},
                        Picture({73, 73}, QColor(128, 128, 128), QColor(255, 255, 255)));
  Memo_update = new QTextEdit(gbox_update);
  Memo_update->setObjectName("Memo_update");
  Memo_update->setGeometry(92, 22, 380, 74);
  Memo_update->setReadOnly(true);
  Memo_update->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Memo_update->setStyleSheet(
      "QTextEdit { color: rgb(0,128,192); background-color: rgb(234,234,234); font-weight: bold }");
  Memo_update->viewport()->installEventFilter(this);

  OKButton = new QPushButton(this);
  OKButton->setObjectName("OKButton");
  OKButton->setGeometry(212, 238, 75, 27);
  OKButton->setDefault(true);
  connect(OKButton, &QPushButton::clicked, this, &TAboutBox::OKButtonClick);

  const TextSet &texts = frame_.edition().texts;
  // Each key returned here names no control of the box and is only logged, so a mismatched text
  // does not stop the dialog.
  for (const QString &key : ApplyTexts(this, "AboutBox", texts))
    qWarning("text %s names no control of the about box", qPrintable(key));
  // The update record is filled after the texts are applied, from its own message key.
  Memo_update->setPlainText(texts.Get("msg.AboutUpdates"));
}

void TAboutBox::OKButtonClick() { accept(); }

void TAboutBox::CommentsClick() { frame_.services().help.Show(platform::Help::Command::Contents); }

void TAboutBox::Memo_updateDblClick() {
  // Moving to the same place each time keeps the picture where it was laid out;
  // setVisible(isHidden()) flips it, so double-clicks alternate between showing and hiding.
  Img_hide->move(368, 8);
  Img_hide->setVisible(Img_hide->isHidden());
}

bool TAboutBox::eventFilter(QObject *watched, QEvent *event) {
  if (watched == Comments && event->type() == QEvent::MouseButtonRelease)
    CommentsClick();
  else if (watched == Memo_update->viewport() && event->type() == QEvent::MouseButtonDblClick)
    Memo_updateDblClick();
  // The event is passed on to the base filter, so the label and the viewport still handle the
  // click as usual.
  return QDialog::eventFilter(watched, event);
}
