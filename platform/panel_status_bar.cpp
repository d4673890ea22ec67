/*
 * Builds the status bar as a row of sunken labels, one per given width, and reads and writes their
 * text by panel index; an index out of range is ignored, and reading one gives empty text.
 */
#include "platform/panel_status_bar.h"

#include <QLabel>

namespace platform {

PanelStatusBar::PanelStatusBar(const std::vector<int> &widths, QWidget *parent)
    : QStatusBar(parent) {
  setSizeGripEnabled(false);
  for (int width : widths) {
    auto *label = new QLabel(this);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    if (width > 0)
      label->setFixedWidth(width);
    // Stretch 0 keeps a fixed panel at its width, while stretch 1 lets panels of width 0 or less
    // share the space that is left.
    addWidget(label, width > 0 ? 0 : 1);
    panels_.push_back(label);
  }
}

QString PanelStatusBar::PanelText(int panel) const {
  if (panel < 0 || panel >= PanelCount())
    return {};
  return panels_[panel]->text();
}

void PanelStatusBar::SetPanelText(int panel, const QString &text) {
  if (panel >= 0 && panel < PanelCount())
    panels_[panel]->setText(text);
}

void PanelStatusBar::SetPanelAlignment(int panel, Qt::Alignment alignment) {
  if (panel >= 0 && panel < PanelCount())
    panels_[panel]->setAlignment(alignment | Qt::AlignVCenter);
}

} // namespace platform
