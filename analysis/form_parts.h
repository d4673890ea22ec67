#pragma once
// Small makers for the controls of the analysis windows: each control gets its component name
// as objectName; its texts come from the text set.

#include <QString>

#include <initializer_list>

class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QWidget;

namespace platform {
class UpDown;
}

namespace form_parts {

// The one form of a date in the windows, their reports and their project records.
inline constexpr const char *kDateFormat = "yyyy/M/d";

// The colour of the phase-count and offset edits: single-byte input only.
inline constexpr const char *kTimingEditStyle = "background-color: #ffff80";

template <typename T> T *Named(T *object, const QString &name) {
  object->setObjectName(name);
  return object;
}

QLabel *Label(QWidget *parent, const QString &name);
QGroupBox *Group(QWidget *parent, const QString &name);
QLineEdit *Edit(QWidget *parent, const QString &name, const QString &text, int maxLength = 0);
platform::UpDown *UpDown(QWidget *parent, const QString &name, int min, int max, int position,
                         QLineEdit *associate = nullptr);
// An edit with its up-down to its right, as one cell of a grid.
QWidget *WithUpDown(QLineEdit *edit, platform::UpDown *upDown);
// The cells side by side in a row of a grid from column 0 on: a caption, its value, its unit.
void AddRow(QGridLayout &grid, int row, std::initializer_list<QWidget *> cells);
// A caption, its value and its unit (none when unnamed) in columns 0 to 2 of a row of a grid; the
// caption and the unit are new labels of the widget the grid lays out.
void AddRow(QGridLayout &grid, int row, const QString &caption, QWidget *value,
            const QString &unit = QString());

} // namespace form_parts
