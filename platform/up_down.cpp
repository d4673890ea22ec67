/*
 * Both arrow buttons feed Click, which steps, clamps, writes the associated edit and signals; the
 * setters only keep Position inside the range.
 */
#include "platform/up_down.h"

#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace platform {

UpDown::UpDown(QWidget *parent)
    : QWidget(parent), up_(new QToolButton(this)), down_(new QToolButton(this)) {
  up_->setArrowType(Qt::UpArrow);
  down_->setArrowType(Qt::DownArrow);
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  for (QToolButton *b : {up_, down_}) {
    b->setFocusPolicy(Qt::NoFocus);
    b->setFixedSize(15, 11);
    b->setAutoRepeat(true);
    layout->addWidget(b);
  }
  setFixedSize(15, 22);
  connect(up_, &QToolButton::clicked, this, [this] { Click(Button::Up); });
  connect(down_, &QToolButton::clicked, this, [this] { Click(Button::Down); });
}

void UpDown::SetPosition(int position) { position_ = std::clamp(position, min_, max_); }

void UpDown::SetRange(int min, int max) {
  min_ = min;
  // A max below min is raised to min, so the range never inverts: SetRange(5, 2) gives the range
  // 5..5 and moves Position to 5.
  max_ = std::max(min, max);
  SetPosition(position_);
}

void UpDown::SetAssociate(QLineEdit *edit) {
  associate_ = edit;
  if (associate_)
    associate_->setText(QString::number(position_));
}

void UpDown::Click(Button button) {
  const int step = button == Button::Up ? increment_ : -increment_;
  const int moved = std::clamp(position_ + step, min_, max_);
  // At a bound a click changes nothing: with position 100, max 100 and increment 1, no text is
  // written and Clicked is not emitted.
  if (moved == position_)
    return;
  position_ = moved;
  if (associate_)
    associate_->setText(QString::number(position_));
  emit Clicked(button);
}

} // namespace platform
