#pragma once
// Hints are written "short|long": the short part is the tool tip, the long part goes to the
// status line. A hint without a bar is both.

#include <QString>

class QAction;
class QWidget;

namespace platform {

struct HintParts {
  QString shortPart;
  QString longPart;
};

HintParts SplitHint(const QString &hint);
void SetHint(QWidget *widget, const QString &hint);
void SetHint(QAction *action, const QString &hint);

} // namespace platform
