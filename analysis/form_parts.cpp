/*
 * Creates Qt controls under a given parent, names them and returns them; WithUpDown then regroups
 * an edit and its up-down into one new widget, and AddRow puts widgets into the columns of a grid
 * row.
 */
#include "analysis/form_parts.h"

#include "platform/up_down.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace form_parts {

QLabel *Label(QWidget *parent, const QString &name) {
  // The label gets no text here, only its name.
  auto *label = new QLabel(parent);
  label->setObjectName(name);
  return label;
}

QGroupBox *Group(QWidget *parent, const QString &name) {
  return Named(new QGroupBox(parent), name);
}

QLineEdit *Edit(QWidget *parent, const QString &name, const QString &text, int maxLength) {
  auto *edit = new QLineEdit(text, parent);
  edit->setObjectName(name);
  // A length of 0 or less leaves Qt's default limit.
  if (maxLength > 0)
    edit->setMaxLength(maxLength);
  // Every edit gets the same fixed width of 57 pixels, whatever its maximum length.
  edit->setFixedWidth(57);
  return edit;
}

platform::UpDown *UpDown(QWidget *parent, const QString &name, int min, int max, int position,
                         QLineEdit *associate) {
  auto *upDown = new platform::UpDown(parent);
  upDown->setObjectName(name);
  upDown->SetRange(min, max);
  upDown->SetPosition(position);
  upDown->SetAssociate(associate);
  return upDown;
}

QWidget *WithUpDown(QLineEdit *edit, platform::UpDown *upDown) {
  // The cell is created under the edit's current parent before the edit is moved into it.
  auto *cell = new QWidget(edit->parentWidget());
  auto *row = new QHBoxLayout(cell);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  edit->setParent(cell);
  upDown->setParent(cell);
  row->addWidget(edit);
  row->addWidget(upDown);
  // The stretch keeps the pair at the left of the cell at its own width.
  row->addStretch();
  return cell;
}

void AddRow(QGridLayout &grid, int row, std::initializer_list<QWidget *> cells) {
  int column = 0;
  for (QWidget *cell : cells)
    grid.addWidget(cell, row, column++);
}

void AddRow(QGridLayout &grid, int row, const QString &caption, QWidget *value,
            const QString &unit) {
  QWidget *box = grid.parentWidget();
  AddRow(grid, row, {Label(box, caption), value});
  // An empty unit leaves column 2 of the row empty.
  if (!unit.isEmpty())
    grid.addWidget(Label(box, unit), row, 2);
}

} // namespace form_parts
