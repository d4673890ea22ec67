#pragma once
// A status bar made of fixed-width text panels. Notices are written into a panel and stay
// there until replaced; nothing is shown over the panels.

#include <QStatusBar>

#include <vector>

class QLabel;

namespace platform {

class PanelStatusBar : public QStatusBar {
  Q_OBJECT
public:
  // One panel per width in pixels; a width of 0 lets the panel take the rest of the bar.
  PanelStatusBar(const std::vector<int> &widths, QWidget *parent = nullptr);

  int PanelCount() const { return static_cast<int>(panels_.size()); }
  QString PanelText(int panel) const;
  void SetPanelText(int panel, const QString &text);
  void SetPanelAlignment(int panel, Qt::Alignment alignment);

private:
  std::vector<QLabel *> panels_;
};

} // namespace platform
