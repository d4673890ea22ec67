/*
 * Splits "short|long" hints at their first bar and hands the two parts to a widget or an action as
 * its tool tip and its status tip.
 */
#include "platform/hints.h"

#include <QAction>
#include <QWidget>

namespace platform {

HintParts SplitHint(const QString &hint) {
  // Only the first bar splits, so "a|b|c" gives the short part "a" and the long part "b|c".
  const qsizetype bar = hint.indexOf(u'|');
  if (bar < 0)
    return {hint, hint};
  return {hint.left(bar), hint.mid(bar + 1)};
}

void SetHint(QWidget *widget, const QString &hint) {
  const HintParts parts = SplitHint(hint);
  widget->setToolTip(parts.shortPart);
  widget->setStatusTip(parts.longPart);
}

void SetHint(QAction *action, const QString &hint) {
  const HintParts parts = SplitHint(hint);
  action->setToolTip(parts.shortPart);
  action->setStatusTip(parts.longPart);
}

} // namespace platform
