/*
 * Keeps the radio buttons in a QButtonGroup, with each button's id equal to its item index, and
 * turns the group's toggle and click signals into ItemIndexChanged and Clicked. toggledTo_ links
 * the two: a toggle that turns a button on stores its id, and the click that follows must match it
 * before Clicked fires.
 */
#include "platform/radio_group.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QVBoxLayout>

namespace platform {

RadioGroup::RadioGroup(QWidget *parent)
    : QGroupBox(parent), buttons_(new QButtonGroup(this)), layout_(new QVBoxLayout(this)) {
  connect(buttons_, &QButtonGroup::idToggled, this, [this](int id, bool on) {
    // The button being unchecked also toggles, but only the newly checked one reports.
    if (!on)
      return;
    toggledTo_ = id;
    emit ItemIndexChanged(id);
  });
  // A button's click follows its toggle; a click on the item already chosen toggles nothing.
  connect(buttons_, &QButtonGroup::idClicked, this, [this](int id) {
    if (toggledTo_ != id)
      return;
    toggledTo_ = -1;
    emit Clicked(id);
  });
}

void RadioGroup::SetItems(const QStringList &items) {
  // The choice is kept by index: index 2 stays checked when the new list has three or more items;
  // otherwise nothing is checked.
  const int selected = ItemIndex();
  for (QAbstractButton *b : buttons_->buttons()) {
    buttons_->removeButton(b);
    delete b;
  }
  for (int i = 0; i < items.size(); ++i) {
    auto *b = new QRadioButton(items[i], this);
    buttons_->addButton(b, i);
    layout_->addWidget(b);
  }
  if (selected >= 0 && selected < items.size()) {
    // Blocked so that restoring the choice emits no ItemIndexChanged.
    const QSignalBlocker block(buttons_);
    buttons_->button(selected)->setChecked(true);
  }
}

QStringList RadioGroup::Items() const {
  QStringList items;
  for (QAbstractButton *b : buttons_->buttons())
    items << b->text();
  return items;
}

int RadioGroup::ItemIndex() const { return buttons_->checkedId(); }

void RadioGroup::SetItemIndex(int index) {
  if (QAbstractButton *b = buttons_->button(index))
    b->setChecked(true);
  // Drops the toggle made by this call, so that a later click on the same item does not emit
  // Clicked.
  toggledTo_ = -1;
}

} // namespace platform
